// The Lua script service and engine: globals per context kind, the run, the shapes read back.
#include "AScriptServiceLua.h"

#include <ZymCoreData/AParameterScriptContext.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/AAssemblyScriptContext.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymGeomData/AGeometryScriptContext.h>
#include <ZymoraFoundation/AssemblyScriptContext.h>
#include <ZymoraFoundation/ParameterItem.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/ReturnShapes.h>
#include <ZymoraFoundation/ScriptContext.h>
#include <ZymoraFoundation/TopoShapeList.h>

#include <luabind/luabind.hpp>

namespace ZymCore
{

namespace
{

// The globals each kind publishes, in the order they are set and cleared.
const char* const kParameterGlobals[] = {"theContext", "theParameterItem", "theParameterSet"};
const char* const kElementGlobals[] = {"theContext", "theReturn", "theParameterSet"};
const char* const kGeometryGlobals[] = {"theContext", "theShapes", "theParameterSet"};
const char* const kAssemblyGlobals[] = {"theContext", "theParameterSet"};

template <std::size_t N> void Clear(luabind::object& globals, const char* const (&names)[N])
{
    for (const char* name : names)
        globals[name] = luabind::nil;
}

// A file beats the text. Script text and file names are UTF-8 to the runtime.
void RunContent(ALuaState& state, const std::shared_ptr<AScriptContent>& content)
{
    if (!content)
        return;
    if (!content->m_FileUrl.empty())
        state.RunFile(AStringUtil::W2Utf8(content->m_FileUrl));
    else
        state.RunString(AStringUtil::W2Utf8(content->m_Content));
}

} // namespace

AScriptServiceLua::~AScriptServiceLua() {}

std::shared_ptr<AScriptEngine> AScriptServiceLua::CreateEngine()
{
    return std::make_shared<AScriptEngineLua>(&m_State);
}

AScriptEngineLua::~AScriptEngineLua() {}

bool AScriptEngineLua::Execute(const std::shared_ptr<AScriptContext>& context)
{
    if (!context || !m_pState)
        return false;
    const int kind = context->GetType();
    if (kind != AScriptContext::PARAMETER_CONTEXT && kind != AScriptContext::ELEMENT_CONTEXT &&
        kind != AScriptContext::GEOMETRY_CONTEXT && kind != AScriptContext::ASSEMBLY_CONTEXT)
        return true;
    namespace API = Zymora::API;
    try
    {
        luabind::object globals = m_pState->Global();
        switch (kind)
        {
        case AScriptContext::PARAMETER_CONTEXT:
        {
            const auto parameter = std::static_pointer_cast<AParameterScriptContext>(context);
            globals["theContext"] = API::ScriptContext(context);
            globals["theParameterItem"] = API::ParameterItem(parameter->m_pParameterItem);
            globals["theParameterSet"] = API::ParameterItemSet(parameter->m_pParameterSet);
            RunContent(*m_pState, context->m_pContent);
            Clear(globals, kParameterGlobals);
            break;
        }
        case AScriptContext::ELEMENT_CONTEXT:
        {
            const auto element = std::static_pointer_cast<AElementScriptContext>(context);
            globals["theContext"] = API::ScriptContext(context);
            globals["theReturn"] = API::ReturnShapes(element->m_pReturnShapes);
            globals["theParameterSet"] = API::ParameterItemSet(element->m_pParameterSet);
            RunContent(*m_pState, context->m_pContent);
            Clear(globals, kElementGlobals);
            break;
        }
        case AScriptContext::GEOMETRY_CONTEXT:
        {
            const auto geometry = std::static_pointer_cast<AGeometryScriptContext>(context);
            globals["theContext"] = API::ScriptContext(context);
            globals["theShapes"] = API::TopoShapeList();
            globals["theParameterSet"] = API::ParameterItemSet(geometry->m_pParameterSet);
            RunContent(*m_pState, context->m_pContent);
            // Anything but a list (nil included) throws here, and the context keeps its shapes.
            const API::TopoShapeList shapes = luabind::object_cast<API::TopoShapeList>(globals["theShapes"]);
            geometry->m_Shapes.clear();
            for (const auto& shape : shapes.GetImpl())
                geometry->m_Shapes.push_back(shape);
            Clear(globals, kGeometryGlobals);
            break;
        }
        default:
        {
            const auto assembly = std::static_pointer_cast<AAssemblyScriptContext>(context);
            globals["theContext"] = API::AssemblyScriptContext(assembly);
            globals["theParameterSet"] = API::ParameterItemSet(assembly->m_pParameterSet);
            RunContent(*m_pState, context->m_pContent);
            Clear(globals, kAssemblyGlobals);
            break;
        }
        }
        // The script's copies of the wrappers release the core objects now, not at some later run.
        m_pState->GarbageCollect();
        return true;
    }
    catch (...)
    {
        AMessageBoxService::Ask(L"Zymora Script Error", L"Catch exception when running lua Script");
        ALogEvent(LOG_ERROR, L"Catch exception when running Script").Raise();
        return false;
    }
}

} // namespace ZymCore
