// ABrepFileService: the texts, the per-path cache of loads and the base save of a B-rep file service.
#include <ZymGeomCore/ABrepFileService.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymCoreStr/AStringUtil.h>

#include <filesystem>
#include <utility>

namespace ZymCore
{

ABrepFileService::ABrepFileService() {}

// The copy shares the loaded shapes themselves, since the entries hold shared pointers. The use
// order needs no rebuilding: m_ByUse holds numbers and paths, not iterators into the other
// service's map.
ABrepFileService::ABrepFileService(const ABrepFileService& other)
    : m_Name(other.m_Name), m_Title(other.m_Title), m_FileFilter(other.m_FileFilter),
      m_ShapeCache(other.m_ShapeCache), m_ByUse(other.m_ByUse), m_Uses(other.m_Uses),
      m_CacheBytes(other.m_CacheBytes)
{
}

ABrepFileService& ABrepFileService::operator=(const ABrepFileService& other)
{
    m_Name = other.m_Name;
    m_Title = other.m_Title;
    m_FileFilter = other.m_FileFilter;
    // These four change together: each key of m_ByUse is the `used` number of one cached entry,
    // and m_CacheBytes is the sum of the entries' bytes.
    if (this != &other)
    {
        m_ShapeCache = other.m_ShapeCache;
        m_ByUse = other.m_ByUse;
        m_Uses = other.m_Uses;
        m_CacheBytes = other.m_CacheBytes;
    }
    return *this;
}

ABrepFileService::~ABrepFileService() {}

bool ABrepFileService::SaveFile(const std::list<std::shared_ptr<ATopoShape>>&, const std::wstring&)
{
    return AcAssert::Assert(false, "Not implemented!", __FILE__, __LINE__);
}

// The error_code overloads report a failure without throwing. A missing path or a directory keeps
// `exists` false and the other fields as constructed.
ABrepFileService::FileStamp ABrepFileService::StampOf(const std::wstring& path)
{
    FileStamp stamp;
    std::error_code error;
    const std::filesystem::path file(AStringUtil::W2Utf8(path));
    stamp.exists = std::filesystem::is_regular_file(file, error);
    if (!stamp.exists)
        return stamp;
    stamp.size = std::filesystem::file_size(file, error);
    stamp.modified = std::filesystem::last_write_time(file, error).time_since_epoch().count();
    return stamp;
}

// Takes a valid iterator, never end(). The entry goes last because its bytes and use number are
// read from it first.
void ABrepFileService::Forget(std::map<std::wstring, Cached>::iterator entry)
{
    m_CacheBytes -= entry->second.bytes;
    m_ByUse.erase(entry->second.used);
    m_ShapeCache.erase(entry);
}

std::shared_ptr<ATopoShape> ABrepFileService::LoadFile(const std::wstring& path)
{
    // Taken before the load: a file rewritten while it is read is kept under its old stamp, so the
    // next call loads it again.
    const FileStamp stamp = StampOf(path);
    const auto cached = m_ShapeCache.find(path);
    if (cached != m_ShapeCache.end())
    {
        if (cached->second.stamp == stamp)
        {
            // Renumbering makes this entry the newest, so m_ByUse.begin() stays the least recently
            // used.
            m_ByUse.erase(cached->second.used);
            cached->second.used = ++m_Uses;
            m_ByUse.emplace(m_Uses, path);
            return cached->second.shape;
        }
        Forget(cached);
    }
    std::shared_ptr<ATopoShape> shape = doLoadFile(path);
    // An entry's own share: its path twice, its nodes and its stamp.
    Cached entry;
    // A null shape is cached too and still costs its path and nodes, so failed loads count against
    // the limit.
    entry.bytes = 2 * (sizeof(std::wstring) + path.size() * sizeof(wchar_t)) + 2 * 64 + sizeof(Cached) +
                  (shape ? AKernelBudget::BytesOf(*shape) : 0);
    // A shape larger than the whole cache is handed out uncached, before it can push out the
    // others.
    if (entry.bytes > kCacheBytes)
        return shape;
    // Oldest first: of the use numbers 3, 5 and 9, the entry numbered 3 goes first.
    while (m_CacheBytes + entry.bytes > kCacheBytes && !m_ByUse.empty())
        Forget(m_ShapeCache.find(m_ByUse.begin()->second));
    entry.shape = shape;
    entry.stamp = stamp;
    entry.used = ++m_Uses;
    m_CacheBytes += entry.bytes;
    m_ByUse.emplace(entry.used, path);
    m_ShapeCache.emplace(path, std::move(entry));
    return shape;
}

} // namespace ZymCore
