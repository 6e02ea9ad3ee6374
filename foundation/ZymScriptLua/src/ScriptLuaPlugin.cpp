// The start and end of the Lua plug-in: the service "Lua" is filed while the library loads and
// removed when the process ends.
#include "AScriptServiceLua.h"

#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymoraFoundation/TopoShape.h>
#include <ZymoraFoundation/Vector3List.h>

#include <memory>
#include <string>

namespace
{

const std::wstring kServiceName = L"Lua";

// A Lua string literal holding the text.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else
            quoted += c;
    }
    return quoted + "\"";
}

struct LuaPlugin
{
    // Runs inside dlopen. The binding is loaded from the program folder by its full name (a bare name
    // would search the runtime's own path); after it nothing can load native code any more.
    LuaPlugin()
    {
        auto service = std::make_shared<ZymCore::AScriptServiceLua>();
        service->SetName(kServiceName);
        const std::string module = ZymCore::ADllObject::ResolvePath(L"ZymoraFoundationLua.dll");
        service->GetState().RunString("local FoundationLoader = package.loadlib(" + Quoted(module) +
                                      ",\"LoadFoundation\"); FoundationLoader()");
        service->GetState().CloseNativeLoading();
        // What the kernel holds for the shapes and point lists a script holds counts with its heap.
        service->GetState().SetNativeMeter(
            [] { return Zymora::API::Vector3List::HeldBytes() + Zymora::API::TopoShape::HeldBytes(); });
        // What the binding and the libraries put in the state is the system's: no script changes it
        // for the scripts after it.
        service->GetState().SealGlobals();
        // A service of that name already filed stays; this one goes with its state.
        ZymCore::AScriptServiceManager::Instance().AddObject(service);
    }

    // The manager was first reached inside the constructor, so it is destroyed after this object.
    ~LuaPlugin() { ZymCore::AScriptServiceManager::Instance().RemoveObject(kServiceName); }
};

const LuaPlugin thePlugin;

} // namespace
