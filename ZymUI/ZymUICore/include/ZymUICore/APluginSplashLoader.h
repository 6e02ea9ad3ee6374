// APluginSplashLoader: loads the listed plug-ins one after the other under the splash.
#pragma once

#include <ZymUICore/APluginRecord.h>
#include <ZymUICore/ASplashDlgLoader.h>

#include <list>

namespace ZymCore
{

class APluginSplashLoader : public ASplashDlgLoader
{
public:
    APluginSplashLoader() {}
    ~APluginSplashLoader() override;

    // For each record in list order: shows "Loading " and its name, then loads it; a failed load does
    // not stop the next.
    void OnRun() override;

    std::list<APluginRecord> m_Plugins;
};

} // namespace ZymCore
