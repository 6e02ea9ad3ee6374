// ABrepFileService: the base of a service that reads and writes shapes in one exchange format.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

// A format plug-in derives a service, names it in its constructor, overrides doLoadFile (and
// SaveFile where the format can be written) and files it in ABrepFileServiceManager when it loads.
// Copies copy the texts and the cache; cached shapes are shared, not copied.
class ABrepFileService
{
public:
    ABrepFileService();
    ABrepFileService(const ABrepFileService& other);
    ABrepFileService& operator=(const ABrepFileService& other);
    virtual ~ABrepFileService();

    // Writes the shapes into one file; true when the file was written. The base writes nothing,
    // reports "Not implemented!" and returns false.
    virtual bool SaveFile(const std::list<std::shared_ptr<ATopoShape>>& shapes, const std::wstring& path);

    // The shape of the file, read once per path while the file stays as it was: the result of a load
    // of an exact path string, an empty pointer included, is the answer to every later load of that
    // string until the file at the path changes (its size or modification time, or whether it exists),
    // as when it is written again. Case, separators and relative parts are not normalised.
    std::shared_ptr<ATopoShape> LoadFile(const std::wstring& path);

    // The name is the registry key; renaming a filed service does not move its entry.
    const std::wstring& GetName() const { return m_Name; }
    const std::wstring& GetTitle() const { return m_Title; }
    // A file-dialog filter: description and pattern pairs separated by "|", ended by "||".
    const std::wstring& GetFileFilter() const { return m_FileFilter; }
    void SetName(const std::wstring& name) { m_Name = name; }
    void SetTitle(const std::wstring& title) { m_Title = title; }
    void SetFileFilter(const std::wstring& filter) { m_FileFilter = filter; }

protected:
    // Reads one shape from the file; an empty pointer when it cannot. Only LoadFile calls it.
    virtual std::shared_ptr<ATopoShape> doLoadFile(const std::wstring& path) = 0;

private:
    // What the file at a path looked like when it was loaded: whether it existed, its size and its
    // modification time.
    struct FileStamp
    {
        bool exists = false;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const FileStamp& other) const
        {
            return exists == other.exists && size == other.size && modified == other.modified;
        }
    };
    static FileStamp StampOf(const std::wstring& path);

    std::wstring m_Name;
    std::wstring m_Title;
    std::wstring m_FileFilter;
    std::map<std::wstring, std::shared_ptr<ATopoShape>> m_ShapeCache;
    std::map<std::wstring, FileStamp> m_CacheStamps;
};

} // namespace ZymCore
