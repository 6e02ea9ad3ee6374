// ABrepFileService: the texts, the per-path cache of loads and the base save of a B-rep file service.
#include <ZymGeomCore/ABrepFileService.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>

#include <filesystem>

namespace ZymCore
{

ABrepFileService::ABrepFileService() {}

ABrepFileService::ABrepFileService(const ABrepFileService& other)
    : m_Name(other.m_Name), m_Title(other.m_Title), m_FileFilter(other.m_FileFilter),
      m_ShapeCache(other.m_ShapeCache), m_CacheStamps(other.m_CacheStamps)
{
}

ABrepFileService& ABrepFileService::operator=(const ABrepFileService& other)
{
    m_Name = other.m_Name;
    m_Title = other.m_Title;
    m_FileFilter = other.m_FileFilter;
    if (this != &other)
    {
        m_ShapeCache = other.m_ShapeCache;
        m_CacheStamps = other.m_CacheStamps;
    }
    return *this;
}

ABrepFileService::~ABrepFileService() {}

bool ABrepFileService::SaveFile(const std::list<std::shared_ptr<ATopoShape>>&, const std::wstring&)
{
    return AcAssert::Assert(false, "Not implemented!", __FILE__, __LINE__);
}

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

std::shared_ptr<ATopoShape> ABrepFileService::LoadFile(const std::wstring& path)
{
    const FileStamp stamp = StampOf(path);
    const auto cached = m_ShapeCache.find(path);
    if (cached != m_ShapeCache.end() && m_CacheStamps[path] == stamp)
        return cached->second;
    std::shared_ptr<ATopoShape> shape = doLoadFile(path);
    m_ShapeCache[path] = shape;
    m_CacheStamps[path] = stamp;
    return shape;
}

} // namespace ZymCore
