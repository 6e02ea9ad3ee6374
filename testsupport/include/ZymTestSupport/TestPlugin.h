// TestPlugin: files a test plug-in module built into the program folder with the plug-in manager.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{
class ADllObject;
}

namespace ZymTest
{

// Registers the module lib<Module>.so of the program folder under the plug-in id (once per process;
// a second call with the same id gives the record already filed). Null when the module is missing.
std::shared_ptr<ZymCore::ADllObject> RegisterTestPlugin(const std::wstring& id, const std::string& module);

} // namespace ZymTest
