// ADymObjectCoreGL: the OpenGL renderer plug-in's dynamic object, which files its render service.
#pragma once

#include <ZymCoreService/ADynamicObject.h>

namespace ZymCore
{

// Id "ZymVizCoreGL". The plug-in's start-up code registers one with the plug-in manager.
class ADymObjectCoreGL : public ADynamicObject
{
public:
    ADymObjectCoreGL();
    ~ADymObjectCoreGL() override;

    // Starts OpenGL when it has not started (its failures are only logged) and files the service
    // "RenderServiceGL"; false when a service of that name is filed already (the first stays).
    bool OnLoad() override;
    // Removes "RenderServiceGL"; the GL resources stay until the process ends.
    void OnUnload() override;
};

} // namespace ZymCore
