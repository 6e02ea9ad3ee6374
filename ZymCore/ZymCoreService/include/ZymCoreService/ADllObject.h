// ADllObject: the record of one plug-in library: which file to load and its handle once loaded.
#pragma once

#include <string>

namespace ZymCore
{

// The path may be absolute, relative to the program folder, or written the Windows way
// ("Name.dll", backslashes): such a name resolves to "libName.so" in the program folder. A bare
// name is never left to the system's search order. The destructor never frees the library.
class ADllObject
{
public:
    typedef void* ModuleHandle;

    ADllObject(const std::wstring& path, const std::wstring& id);
    ADllObject(const ADllObject& other) = default;
    ADllObject& operator=(const ADllObject& other) = default;
    ~ADllObject();

    const std::wstring& GetId() const { return m_Id; }
    void SetDescription(const std::wstring& description) { m_DllDesc = description; }
    const std::wstring& GetDescription() const { return m_DllDesc; }
    const std::wstring& GetPath() const { return m_Path; }

    bool IsLoaded() const { return m_hModule != nullptr; }
    ModuleHandle GetHandle() const { return m_hModule; }

    // Loads the library (its start-up code runs inside this call); true when it is loaded.
    // A loaded library stays mapped for the life of the process, so services and objects it
    // handed out stay valid after FreeLibrary.
    bool LoadLibrary();
    void FreeLibrary();

    // The file the loader opens for a stored path.
    static std::string ResolvePath(const std::wstring& path);

private:
    std::wstring m_Path;
    std::wstring m_Id;
    std::wstring m_DllDesc;
    ModuleHandle m_hModule;
};

} // namespace ZymCore
