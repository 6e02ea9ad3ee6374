// AuProductOptions: the start-up options the program hands to the shell.
#pragma once

#include <ZymDataUI/ProductType.h>

#include <string>

class AWinAppGdiPlus;

namespace ZymCore
{

struct AuProductOptions
{
    AuProductOptions() : m_ProductType(ProductType::Enum(0)), m_SplashId(0), m_pApp(nullptr) {}
    AuProductOptions(ProductType::Enum productType, unsigned int splashId, const std::wstring& pluginFile,
                     AWinAppGdiPlus* app)
        : m_ProductType(productType), m_SplashId(splashId), m_PluginFile(pluginFile), m_pApp(app)
    {
    }

    // The application mode made current at start-up.
    ProductType::Enum m_ProductType;
    // The splash picture (type "PNG") of the shell resource library.
    unsigned int m_SplashId;
    // The plug-in list, relative to the program folder.
    std::wstring m_PluginFile;
    // Not owned.
    AWinAppGdiPlus* m_pApp;
};

} // namespace ZymCore
