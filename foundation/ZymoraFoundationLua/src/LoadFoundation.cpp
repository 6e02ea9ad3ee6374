// The module's one export: files the scripting vocabulary in the Lua state that calls it.
#include "AInitialize.h"

#include <luabind/luabind.hpp>

#include <dlfcn.h>
#include <exception>

#include <lua.hpp>

using namespace Zymora::Lua;

// Called from Lua (package.loadlib) with the state to fill; leaves nothing on the stack. A failure
// of the binding layer while registering becomes a Lua error of the loading call.
extern "C" __attribute__((visibility("default"))) int LoadFoundation(lua_State* L)
{
    // The runtime unmaps a library it loaded when its state closes; the classes filed here stay
    // known to the binding layer by their type information, so the module stays mapped for good.
    Dl_info self;
    if (dladdr(reinterpret_cast<void*>(&LoadFoundation), &self) && self.dli_fname)
        dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);

    const char* failure = nullptr;
    try
    {
        AInitializeGlobals::InitGlobals(L);
        AInitializeMath::InitMath(L);
        AInitializeParameter::InitParameter(L);
        AInitializeGeometry::InitGeometry(L);
        AInitializeAnnotation::InitAnnotation(L);
        AInitializeStyle::InitStyle(L);
        AInitializeReturnShapes::InitReturnShapes(L);
        AInitializeDocument::InitDocument(L);
        AInitializeScript::InitScript(L);
        AGuardClasses::GuardClasses(L);
    }
    catch (const std::exception&)
    {
        failure = "the API could not be registered";
    }
    if (failure)
        return luaL_error(L, "%s", failure);
    return 0;
}
