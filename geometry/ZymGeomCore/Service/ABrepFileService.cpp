// ABrepFileService: the texts, the per-path cache of loads and the base save of a B-rep file service.
#include <ZymGeomCore/ABrepFileService.h>

#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

ABrepFileService::ABrepFileService() {}

ABrepFileService::ABrepFileService(const ABrepFileService& other)
    : m_Name(other.m_Name), m_Title(other.m_Title), m_FileFilter(other.m_FileFilter),
      m_ShapeCache(other.m_ShapeCache)
{
}

ABrepFileService& ABrepFileService::operator=(const ABrepFileService& other)
{
    m_Name = other.m_Name;
    m_Title = other.m_Title;
    m_FileFilter = other.m_FileFilter;
    if (this != &other)
        m_ShapeCache = other.m_ShapeCache;
    return *this;
}

ABrepFileService::~ABrepFileService() {}

bool ABrepFileService::SaveFile(const std::list<std::shared_ptr<ATopoShape>>&, const std::wstring&)
{
    return AcAssert::Assert(false, "Not implemented!", __FILE__, __LINE__);
}

std::shared_ptr<ATopoShape> ABrepFileService::LoadFile(const std::wstring& path)
{
    const auto cached = m_ShapeCache.find(path);
    if (cached != m_ShapeCache.end())
        return cached->second;
    std::shared_ptr<ATopoShape> shape = doLoadFile(path);
    m_ShapeCache.emplace(path, shape);
    return shape;
}

} // namespace ZymCore
