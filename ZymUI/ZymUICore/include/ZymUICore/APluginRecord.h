// APluginRecord: one entry of the plug-in list read at start-up.
#pragma once

#include <string>

namespace ZymCore
{

// The plug-in id (the id its library files its dynamic object under), the library file name as
// written in the list, and the name the splash shows while it loads.
struct APluginRecord
{
    std::wstring m_Id;
    std::wstring m_File;
    std::wstring m_Name;
};

} // namespace ZymCore
