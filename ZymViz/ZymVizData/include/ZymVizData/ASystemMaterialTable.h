// ASystemMaterialTable: the process-wide table of named preset materials ("gold", "red plastic" ...).
#pragma once

#include <ZymCoreService/TSingleton.h>
#include <ZymVizData/AMaterial.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

// The one table is TSingleton<ASystemMaterialTable>::Instance(), made with the 24 presets on first
// use. Names compare ordinally and are case-sensitive. The presets are shared objects: changing one
// that FindMaterial returned changes it for every later lookup.
class ASystemMaterialTable : public TSingleton<ASystemMaterialTable>
{
public:
    typedef std::map<std::wstring, std::shared_ptr<AMaterial>> MaterialMap;

    ASystemMaterialTable();
    // Copies share the material objects.
    ASystemMaterialTable(const ASystemMaterialTable& other) : TSingleton(), m_Materials(other.m_Materials) {}
    ASystemMaterialTable& operator=(const ASystemMaterialTable& other)
    {
        m_Materials = other.m_Materials;
        return *this;
    }
    ~ASystemMaterialTable();

    // The material filed under exactly this name, shared with the table; empty when there is none.
    std::shared_ptr<AMaterial> FindMaterial(const std::wstring& name) const;
    // Files the material under the name, replacing one filed there before.
    void AddMaterial(const std::wstring& name, const std::shared_ptr<AMaterial>& material);
    const MaterialMap& GetMaterials() const { return m_Materials; }

private:
    void Initialize();

    MaterialMap m_Materials;
};

extern template class TSingleton<ASystemMaterialTable>;

} // namespace ZymCore
