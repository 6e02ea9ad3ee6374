// ASkpEntityWalker: the walk of one model's entity lists into flat face nodes under one root.
#pragma once

#include "CInheritanceManager.h"

#include <ZymVizData/AGroupSceneNode.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

// Caps of one walk: a model past any of them is abandoned with a log line, so that a definition
// placed inside itself, or instances doubled level after level, end at once.
const std::size_t kSkpMaxNesting = 64;
const std::size_t kSkpMaxEntities = 200000; // instances, groups and faces visited
const std::size_t kSkpMaxCorners = 2000000; // corners stored over all faces

class ASkpEntityWalker
{
public:
    ASkpEntityWalker(SkpReader::ISkpTextureWriter* textureWriter, const std::wstring& modelFolder);
    ASkpEntityWalker(const ASkpEntityWalker&) = delete;
    ASkpEntityWalker& operator=(const ASkpEntityWalker&) = delete;

    // Appends a node per face of the list, nested lists first; ASkpAbandon when a call the walk
    // needs fails or a cap is passed.
    void WalkEntities(SkpReader::ISkpEntities* entities, AGroupSceneNode& root);
    std::shared_ptr<ASceneNode> MakeFaceNode(SkpReader::ISkpFace* face);

private:
    void CountEntity();
    std::size_t TakeCorners(int32_t count);
    // Whether the writer may make the texture file of this name beside the model: only when no file
    // of that name is there. Decided, and logged when refused, once per name.
    bool MayWriteTexture(const std::wstring& name);

    CInheritanceManager m_Inheritance;
    TSkpPtr<SkpReader::ISkpTextureWriter> m_TextureWriter;
    std::wstring m_ModelFolder;
    std::size_t m_Entities = 0;
    std::size_t m_Corners = 0;
    std::map<std::wstring, bool> m_TextureNames;
};

} // namespace ZymCore
