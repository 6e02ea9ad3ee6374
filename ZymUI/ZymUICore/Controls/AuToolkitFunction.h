// A function of the toolkit wx's port loaded into the process, for the few settings wx does not offer.
#pragma once

#include <dlfcn.h>

namespace ZymCore
{
namespace Detail
{

// A GTK or GLib function reached by name because the build has no GTK headers; null under another
// port.
template <typename Function> Function ToolkitFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

} // namespace Detail
} // namespace ZymCore
