// AMeshFileServiceBrep: a mesh file service that reads any format a B-rep file service reads, as a display
// entity.
#pragma once

#include <ZymVizData/AMeshFileService.h>

#include <memory>
#include <string>

namespace ZymCore
{

// Named after the B-rep file service it forwards to; loads through that service and converts the
// shape with ATopoShapeConvert. Without a B-rep service of its name every load gives an empty pointer.
class AMeshFileServiceBrep : public AMeshFileService
{
public:
    // Takes the title and file filter of the B-rep service of that name when one is registered.
    explicit AMeshFileServiceBrep(const std::wstring& name);
    ~AMeshFileServiceBrep() override;

protected:
    std::shared_ptr<AEntity> OnLoadFile(const std::wstring& path) override;
};

} // namespace ZymCore
