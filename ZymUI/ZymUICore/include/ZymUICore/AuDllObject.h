// AuDllObject: one resource library, loaded and freed by file name.
#pragma once

#include <string>

namespace ZymCore
{

// The file name is written the Windows way ("ZymUIRes.dll") and resolves as plug-ins do, to
// libZymUIRes.so in the program folder; a bare name never goes through the system's search order.
// The destructor frees a loaded library. The library stays mapped after it is freed, so data read
// from it stays valid.
class AuDllObject
{
public:
    typedef void* ModuleHandle;

    explicit AuDllObject(const std::wstring& fileName);
    AuDllObject(const AuDllObject&) = delete;
    AuDllObject& operator=(const AuDllObject&) = delete;
    virtual ~AuDllObject();

    // Asserts "DLL Already Loaded" and answers false when loaded (the handle stays); asserts "Failed to
    // load DLL: " with the file name and answers false when the library cannot be loaded.
    bool LoadLibraryW();
    void FreeLibrary();
    ModuleHandle GetHandle() const { return m_hModule; }
    const std::wstring& GetFileName() const { return m_FileName; }

private:
    std::wstring m_FileName;
    ModuleHandle m_hModule;
};

} // namespace ZymCore
