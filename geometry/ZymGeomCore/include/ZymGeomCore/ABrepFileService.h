// ABrepFileService: the base of a service that reads and writes shapes in one exchange format.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <cstddef>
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
    // as when it is written again. Case, separators and relative parts are not normalised. What the
    // answers kept hold is bounded (kCacheBytes): past it, the answers loaded longest ago are
    // forgotten, and their paths are read again at their next load.
    std::shared_ptr<ATopoShape> LoadFile(const std::wstring& path);

    // What the answers a service keeps may hold at most: the shapes as AKernelBudget::BytesOf
    // estimates them, and their paths. A shape beyond it alone is not kept.
    static constexpr std::size_t kCacheBytes = std::size_t(32) << 20;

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

    // One answer kept: the shape, the file it came from, what it holds and when it was last loaded.
    struct Cached
    {
        std::shared_ptr<ATopoShape> shape;
        FileStamp stamp;
        std::size_t bytes = 0;
        std::uint64_t used = 0;
    };
    void Forget(std::map<std::wstring, Cached>::iterator entry);

    std::wstring m_Name;
    std::wstring m_Title;
    std::wstring m_FileFilter;
    std::map<std::wstring, Cached> m_ShapeCache;
    std::map<std::uint64_t, std::wstring> m_ByUse; // the paths kept, loaded longest ago first
    std::uint64_t m_Uses = 0;
    std::size_t m_CacheBytes = 0;
};

} // namespace ZymCore
