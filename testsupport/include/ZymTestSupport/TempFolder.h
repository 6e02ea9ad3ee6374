// TempFolder: a fresh folder under the temporary folder, removed with everything in it.
#pragma once

#include <set>
#include <string>

namespace ZymTest
{

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsMade() const { return !m_Path.empty(); }
    // The folder, without a trailing '/'.
    const std::string& Path() const { return m_Path; }
    // The path of a name inside the folder, narrow (UTF-8) and wide.
    std::string File(const std::string& name) const;
    std::wstring WFile(const std::string& name) const;
    // The names of the entries in the folder.
    std::set<std::string> Names() const;

private:
    std::string m_Path;
};

} // namespace ZymTest
