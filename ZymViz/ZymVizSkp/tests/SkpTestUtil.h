// SkpTestUtil: model files, the reader library's test hooks and views of an imported face tree.
#pragma once

#include <SketchUpReader/SkpInterfaces.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASubPolygon.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymSkpTest
{

// The reader library as the plug-in loaded it, its hooks and the "skp" service filed by the
// plug-in's dynamic object (loaded once per process).
void LoadPlugin();
std::shared_ptr<ZymCore::ASceneNode> Import(const std::wstring& path);
void SetFault(SkpObjectKind kind, int slot, SkpFaultMode mode);
void ClearFaults();
int LiveObjects();

// The 16 values of a matrix that is the identity but for elements 12 to 15.
std::string Move(double x, double y, double z, double w = 1.0);
// A model file of that text, named uniquely inside the folder (the service caches by path).
std::wstring WriteModel(const ZymTest::TempFolder& folder, const std::string& text);

// The lines the log file gained since it was made.
class LogFileTail
{
public:
    LogFileTail();
    std::vector<std::string> Lines() const;

private:
    unsigned long long m_Start;
};

struct FaceView
{
    std::shared_ptr<ZymCore::AEntitySceneNode> node;
    std::vector<std::shared_ptr<ZymCore::ASubPolygon>> polygons;
    bool isList = false;
    std::shared_ptr<ZymCore::AFaceStyle> style; // null without a front material
};
// The children of an imported root, each a face node; empty views for anything else.
std::vector<FaceView> Faces(const std::shared_ptr<ZymCore::ASceneNode>& root);

} // namespace ZymSkpTest
