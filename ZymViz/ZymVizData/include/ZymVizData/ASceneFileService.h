// ASceneFileService: the base of a service that reads one foreign file format into a tree of scene nodes.
#pragma once

#include <ZymVizData/ASceneNode.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

// A format plug-in derives a service, names it, overrides OnLoadFile and files it in
// ASceneFileServiceManager when it loads. Copies copy the texts and the cache; cached results are
// shared, not copied.
class ASceneFileService
{
public:
    ASceneFileService();
    ASceneFileService(const ASceneFileService& other);
    ASceneFileService& operator=(const ASceneFileService& other);
    virtual ~ASceneFileService();

    // The root node of the file, read at most once per path for the life of the service: the result of
    // the first load of an exact path string, an empty pointer included, is the answer to every later
    // load of that string, even when the file changed since. Case and separators are not normalised.
    std::shared_ptr<ASceneNode> LoadFile(const std::wstring& fileName);

    // The name is the registry key; renaming a filed service does not move its entry.
    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    // The text shown to the user for the format.
    const std::wstring& GetTitle() const { return m_Title; }
    void SetTitle(const std::wstring& title) { m_Title = title; }
    // A file-dialog filter: description and pattern pairs separated by "|", ended by "||".
    const std::wstring& GetFileFilter() const { return m_FileFilter; }
    void SetFileFilter(const std::wstring& filter) { m_FileFilter = filter; }

protected:
    // Reads the file; an empty pointer when it cannot. Only LoadFile calls it.
    virtual std::shared_ptr<ASceneNode> OnLoadFile(const std::wstring& fileName) = 0;

private:
    std::wstring m_Name;
    std::wstring m_Title;
    std::wstring m_FileFilter;
    std::map<std::wstring, std::shared_ptr<ASceneNode>> m_LoadCache;
};

} // namespace ZymCore
