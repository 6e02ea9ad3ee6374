// Application: the set-up of a host program that uses the libraries without the desktop shell, and
// the trace output of scripts.
#pragma once

namespace Zymora
{
namespace API
{

class Application
{
public:
    Application();
    Application(const Application& other);
    Application& operator=(const Application& other);
    ~Application();

    // Registers and loads the OpenGL renderer plug-in (unless leaveOutRenderer) and the Lua engine
    // plug-in. A plug-in that fails to load is logged by the plug-in manager and stops nothing;
    // calling again loads nothing twice. Always true.
    bool Initialize(bool leaveOutRenderer);
    // Nothing: plug-ins stay loaded until the process ends.
    void Destroy();
    // Posts the text as one trace-level log event.
    static void Trace(const char* text);
};

} // namespace API
} // namespace Zymora
