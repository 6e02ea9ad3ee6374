// TestPlugin: files test plug-in modules with the process's plug-in manager.
#include <ZymTestSupport/TestPlugin.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <filesystem>

namespace ZymTest
{

using namespace ZymCore;

// Looks the id up in the process's plug-in manager and files a new record only when there is none,
// building the path from the module name: "Foo" becomes libFoo.so.
std::shared_ptr<ADllObject> RegisterTestPlugin(const std::wstring& id, const std::string& module)
{
    ADllManager& manager = ADllManager::Instance();
    // Only the id counts: the same id with another module name gives the first record.
    if (std::shared_ptr<ADllObject> filed = manager.FindDll(id))
        return filed;
    const std::wstring path = AFileUtil::moduleDirectory() + L"/lib" + AStringUtil::Utf82W(module) + L".so";
    if (!std::filesystem::is_regular_file(AStringUtil::W2Utf8(path)))
        return nullptr;
    auto dll = std::make_shared<ADllObject>(path, id);
    manager.RegisterDll(dll);
    return manager.FindDll(id);
}

} // namespace ZymTest
