// AApplicationSkp: the process-wide hold on the model reader library and its application object.
#pragma once

#include <ZymCoreService/TSingleton.h>

#include <SketchUpReader/SkpInterfaces.h>

#include <string>

namespace ZymCore
{

class AApplicationSkp : public TSingleton<AApplicationSkp>
{
public:
    AApplicationSkp();
    AApplicationSkp(const AApplicationSkp&) = delete;
    AApplicationSkp& operator=(const AApplicationSkp&) = delete;
    // Releases the application object and frees the library.
    ~AApplicationSkp();

    // Loads the library from the program folder and takes its application object; true when there
    // is one. Logs "Failed to load SketchUpReader.dll" or "Failed to get GetSketchUpSkpApplication".
    // Loading again while an application object is held keeps it.
    bool Load();
    // Releases the application object and frees the library, if there are.
    void Unload();

    SkpReader::ISkpApplication* GetApplication() const { return m_pApplication; }
    void* GetModule() const { return m_hModule; }

    // The library's name as a plug-in name (default "SketchUpReader.dll"); tests point it elsewhere.
    void SetLibraryName(const std::wstring& name) { m_LibraryName = name; }

private:
    void* m_hModule;
    SkpReader::ISkpApplication* m_pApplication;
    std::wstring m_LibraryName;
};

} // namespace ZymCore
