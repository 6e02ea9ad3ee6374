// A B-rep format plug-in for the tests: the service "TestBrep" reads and writes native B-rep files.
#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALogEvent.h>

#include <memory>

namespace
{

using namespace ZymCore;

// Every read raises the trace event "TestBrep reads <path>", so a test can count the reads.
class TestBrepService : public ABrepFileService
{
public:
    TestBrepService()
    {
        SetName(L"TestBrep");
        SetTitle(L"TestBrep");
        SetFileFilter(L"TestBrep Files (*.tbrep)|*.tbrep||");
    }

    bool SaveFile(const std::list<std::shared_ptr<ATopoShape>>& shapes, const std::wstring& path) override
    {
        return ABrepTools::SaveBrepFile(shapes, path, nullptr);
    }

protected:
    std::shared_ptr<ATopoShape> doLoadFile(const std::wstring& path) override
    {
        ALogEvent(LOG_TRACE, L"TestBrep reads " + path).Raise();
        return ABrepTools::ReadBrepFile(path, nullptr);
    }
};

class TestBrepPlugin : public ADynamicObject
{
public:
    bool OnLoad() override
    {
        return ABrepFileServiceManager::Instance().AddObject(std::make_shared<TestBrepService>());
    }
    void OnUnload() override { ABrepFileServiceManager::Instance().RemoveObject(L"TestBrep"); }
};

struct Registrar
{
    Registrar()
    {
        auto plugin = std::make_shared<TestBrepPlugin>();
        plugin->SetId(L"ZymGeomTestBrepService");
        ADllManager::Instance().RegisterDynamicObject(plugin);
    }
};

const Registrar s_Registrar;

} // namespace
