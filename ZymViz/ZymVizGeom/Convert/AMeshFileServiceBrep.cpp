// AMeshFileServiceBrep: B-rep exchange files loaded through their B-rep file service and converted for
// display.
#include <ZymVizGeom/AMeshFileServiceBrep.h>

#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymVizGeom/ATopoShapeConvert.h>

namespace ZymCore
{

AMeshFileServiceBrep::AMeshFileServiceBrep(const std::wstring& name)
{
    SetName(name);
    // Without a service registered under this name, title and filter stay as the base class left
    // them.
    if (const std::shared_ptr<ABrepFileService> brep = ABrepFileServiceManager::Instance().GetObject(name))
    {
        SetTitle(brep->GetTitle());
        SetFileFilter(brep->GetFileFilter());
    }
}

AMeshFileServiceBrep::~AMeshFileServiceBrep() {}

std::shared_ptr<AEntity> AMeshFileServiceBrep::OnLoadFile(const std::wstring& path)
{
    // Looked up anew on each load, so the outcome follows what the manager holds at that moment;
    // no service gives a null entity.
    const std::shared_ptr<ABrepFileService> brep = ABrepFileServiceManager::Instance().GetObject(GetName());
    if (!brep)
        return nullptr;
    // The mesh fineness follows each shape's box, not this number.
    return ATopoShapeConvert::Convert(brep->LoadFile(path), 1.0);
}

} // namespace ZymCore
