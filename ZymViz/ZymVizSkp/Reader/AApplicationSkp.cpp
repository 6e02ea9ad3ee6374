// AApplicationSkp: the process-wide hold on the model reader library and its application object.
#include "AApplicationSkp.h"

#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/AcAssert.h>

#include <dlfcn.h>

namespace ZymCore
{

// Opens the reader library on demand and holds the one application object that its exported entry
// function hands out. Load moves forward step by step and keeps what it has reached, while Unload
// lets go of it in reverse. Both go by the two member pointers, so a second Unload in a row does
// nothing.
template class TSingleton<AApplicationSkp>;

AApplicationSkp::AApplicationSkp()
    : m_hModule(nullptr), m_pApplication(nullptr), m_LibraryName(L"SketchUpReader.dll")
{
}

AApplicationSkp::~AApplicationSkp()
{
    Unload();
}

bool AApplicationSkp::Load()
{
    if (m_pApplication)
        return true;
    // A module left open by an attempt that failed later is reused, so a retry goes straight to
    // the symbol lookup.
    if (!m_hModule)
        m_hModule =
            ::dlopen(ADllObject::ResolvePath(m_LibraryName).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_hModule)
    {
        AcAssert::Assert(false, "Failed to load SketchUpReader.dll", __FILE__, __LINE__);
        return false;
    }
    void* entry = ::dlsym(m_hModule, "GetSketchUpSkpApplication");
    if (!entry)
    {
        AcAssert::Assert(false, "Failed to get GetSketchUpSkpApplication", __FILE__, __LINE__);
        return false;
    }
    reinterpret_cast<GetSketchUpSkpApplicationFn>(entry)(&m_pApplication);
    return m_pApplication != nullptr;
}

void AApplicationSkp::Unload()
{
    // The object's code lives in the library, so its release comes before dlclose.
    if (m_pApplication)
    {
        m_pApplication->Release();
        m_pApplication = nullptr;
    }
    if (m_hModule)
    {
        ::dlclose(m_hModule);
        m_hModule = nullptr;
    }
}

} // namespace ZymCore
