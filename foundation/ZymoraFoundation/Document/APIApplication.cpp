// Application: plug-in set-up for host programs and the trace output of scripts.
#include <ZymoraFoundation/Application.h>

#include "Core/APICheck.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymDataUI/ARegisterCommands.h>

#include <memory>

namespace Zymora
{
namespace API
{

namespace
{
// Files the plug-in record (an id filed already is refused, harmlessly) and loads it; a failure is
// logged by the manager.
void LoadPlugin(const wchar_t* file, const wchar_t* id)
{
    ZymCore::ADllManager& manager = ZymCore::ADllManager::Instance();
    manager.RegisterDll(std::make_shared<ZymCore::ADllObject>(file, id));
    manager.LoadDll(id);
}
} // namespace

Application::Application() {}
Application::Application(const Application& other) {}
Application& Application::operator=(const Application& other)
{
    return *this;
}
Application::~Application() {}

bool Application::Initialize(bool leaveOutRenderer)
{
    if (!leaveOutRenderer)
        LoadPlugin(L"ZymVizCoreGL.dll", L"ZymVizCoreGL");
    LoadPlugin(L"ZymScriptLua.dll", L"ZymScriptLua");
    // The view commands a host's views run; registering is once per process, so a second call
    // (or the library's own start-up registration) files nothing twice.
    ZymCore::ARegisterCommands registerCommands;
    return true;
}

void Application::Destroy() {}

void Application::Trace(const char* text)
{
    if (Detail::Fits(text))
        ZymCore::ALogEvent(ZymCore::LOG_TRACE, Detail::Wide(text)).Raise();
}

} // namespace API
} // namespace Zymora
