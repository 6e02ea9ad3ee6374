// SkpTestUtil: model files, the reader library's test hooks and views of an imported face tree.
#include "SkpTestUtil.h"

#include <AApplicationSkp.h>
#include <ADymObjectSkp.h>

#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymVizData/AEntityVisitor.h>
#include <ZymVizData/APolygonListEntity.h>
#include <ZymVizData/ASceneFileServiceManager.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace ZymSkpTest
{

using namespace ZymCore;

namespace
{

// Looks the hook up in the module the plug-in itself holds, so it acts on the library the import
// uses. The result is null when no module is loaded or the name is not exported, and callers must
// check for that.
template <class F> F Hook(const char* name)
{
    void* module = AApplicationSkp::Instance().GetModule();
    return module ? reinterpret_cast<F>(::dlsym(module, name)) : nullptr;
}

// Gathers an entity's polygons in the order they are visited. The filter asks for faces, so the
// other overloads have nothing to do.
class PolygonCollector : public AEntityVisitor
{
public:
    PolygonCollector() { SetFilter(VisitFaces); }
    bool OnVisit(const std::shared_ptr<ASubText>&) override { return true; }
    bool OnVisit(const std::shared_ptr<ASubVertex>&) override { return true; }
    bool OnVisit(const std::shared_ptr<ASubEdge>&) override { return true; }
    bool OnVisit(const std::shared_ptr<ASubPolygon>& polygon) override
    {
        polygons.push_back(polygon);
        return true;
    }
    bool OnVisit(const std::shared_ptr<ASubMesh>&) override { return true; }
    std::vector<std::shared_ptr<ASubPolygon>> polygons;
};

} // namespace

void LoadPlugin()
{
    // The load runs on the first call and only its result is kept. A test that unloads the plug-in
    // must load it again itself, because a later call here will not.
    static const bool loaded = []
    {
        ADymObjectSkp object;
        return object.OnLoad();
    }();
    ASSERT_TRUE(loaded);
}

std::shared_ptr<ASceneNode> Import(const std::wstring& path)
{
    LoadPlugin();
    std::shared_ptr<ASceneFileService> service = ASceneFileServiceManager::Instance().GetObject(L"skp");
    // A failed assertion in LoadPlugin leaves only that function, so the service is checked here
    // before it is used.
    EXPECT_NE(service, nullptr);
    return service ? service->LoadFile(path) : nullptr;
}

void SetFault(SkpObjectKind kind, int slot, SkpFaultMode mode)
{
    auto set = Hook<void (*)(int32_t, int32_t, int32_t)>("SkpTestSetFault");
    ASSERT_NE(set, nullptr);
    set(kind, slot, mode);
}

void ClearFaults()
{
    // Unlike SetFault, a missing hook is accepted here, so this can be called when no library is
    // loaded.
    auto set = Hook<void (*)(int32_t, int32_t, int32_t)>("SkpTestSetFault");
    if (set)
        set(0, 0, SkpFaultNone);
}

int LiveObjects()
{
    auto live = Hook<int32_t (*)()>("SkpTestLiveObjects");
    // The value -1 marks a missing hook, so a test that expects one live object fails instead of
    // passing by chance.
    return live ? live() : -1;
}

std::string Move(double x, double y, double z, double w)
{
    std::ostringstream out;
    // Move(7, 0, 0) gives "1 0 0 0 0 1 0 0 0 0 1 0 7 0 0 1". Elements 12 to 14 are the translation
    // and w is the last.
    out << "1 0 0 0 0 1 0 0 0 0 1 0 " << x << " " << y << " " << z << " " << w;
    return out.str();
}

std::wstring WriteModel(const ZymTest::TempFolder& folder, const std::string& text)
{
    // The counter runs for the whole process, so names do not repeat between tests either.
    static int serial = 0;
    const std::string name = "model" + std::to_string(++serial) + ".skp";
    std::ofstream(folder.File(name), std::ios::binary) << text;
    return folder.WFile(name);
}

namespace
{

std::string LogFileName()
{
    return AStringUtil::W2Utf8(ALog::Instance().GetFileName());
}

} // namespace

LogFileTail::LogFileTail()
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(LogFileName(), error);
    // When the size cannot be read, for instance because there is no log file yet, the tail starts
    // at 0 and takes in the whole file.
    m_Start = error ? 0 : size;
}

std::vector<std::string> LogFileTail::Lines() const
{
    std::ifstream stream(LogFileName(), std::ios::binary);
    // Each call opens the file anew and skips what was there at construction, so Lines can be
    // called repeatedly and returns all lines gained so far.
    stream.seekg(static_cast<std::streamoff>(m_Start));
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<FaceView> Faces(const std::shared_ptr<ASceneNode>& root)
{
    std::vector<FaceView> views;
    std::shared_ptr<AGroupSceneNode> group = std::dynamic_pointer_cast<AGroupSceneNode>(root);
    // A null root, as a refused import returns, also ends here with an empty list.
    if (!group)
        return views;
    for (const std::shared_ptr<ASceneNode>& child : group->GetChildNodes())
    {
        FaceView view;
        view.node = std::dynamic_pointer_cast<AEntitySceneNode>(child);
        if (view.node && view.node->GetEntity())
        {
            PolygonCollector collector;
            view.node->GetEntity()->Visit(collector);
            view.polygons = collector.polygons;
            view.isList = std::dynamic_pointer_cast<APolygonListEntity>(view.node->GetEntity()) != nullptr;
            view.style = std::dynamic_pointer_cast<AFaceStyle>(view.node->GetStyle(FaceStyleIndex));
        }
        // A child that is not an entity node still gets a view, with a null node, so that indices
        // and counts match the root's children.
        views.push_back(view);
    }
    return views;
}

} // namespace ZymSkpTest
