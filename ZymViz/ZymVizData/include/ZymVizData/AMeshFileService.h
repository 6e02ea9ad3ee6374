// AMeshFileService: the base of a service that reads one foreign file format into one display entity.
#pragma once

#include <ZymVizData/AEntity.h>
#include <ZymVizData/TFileService.h>

namespace ZymCore
{

extern template class TFileService<AEntity>;

// Files itself in AMeshFileServiceManager; LoadFile gives the entity of the file.
class AMeshFileService : public TFileService<AEntity>
{
public:
    AMeshFileService();
    AMeshFileService(const AMeshFileService& other);
    AMeshFileService& operator=(const AMeshFileService& other);
    ~AMeshFileService() override;
};

} // namespace ZymCore
