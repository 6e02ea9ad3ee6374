// AuDllObject: loading and freeing one resource library.
#include <ZymUICore/AuDllObject.h>

#include <ZymCoreService/ADllObject.h>
#include <ZymCoreService/AcAssert.h>

#include <dlfcn.h>

namespace ZymCore
{

AuDllObject::AuDllObject(const std::wstring& fileName) : m_FileName(fileName), m_hModule(nullptr) {}

AuDllObject::~AuDllObject()
{
    FreeLibrary();
}

bool AuDllObject::LoadLibraryW()
{
    if (!AcAssert::Assert(m_hModule == nullptr, "DLL Already Loaded", __FILE__, __LINE__))
        return false;
    // Kept mapped after dlclose: strings and images made from the table stay valid, and a scope that
    // still points at the library finds nothing worse than stale data.
    m_hModule = ::dlopen(ADllObject::ResolvePath(m_FileName).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return AcAssert::Assert(m_hModule != nullptr, L"Failed to load DLL: " + m_FileName, __FILE__, __LINE__);
}

void AuDllObject::FreeLibrary()
{
    if (!m_hModule)
        return;
    ::dlclose(m_hModule);
    m_hModule = nullptr;
}

} // namespace ZymCore
