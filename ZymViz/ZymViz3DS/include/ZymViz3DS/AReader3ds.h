// AReader3ds: a self-contained reader of the triangle meshes of a 3DS file into a flat list of sub-meshes.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <ZymVizData/ASubMesh.h>

#include <list>
#include <memory>
#include <string>

namespace ZymCore
{

// Each object with faces becomes one sub-mesh with three vertices per face, a flat normal per
// corner and no shared vertices; the object's own placement and its materials are not read. The
// walk stays inside every chunk: damaged chunks are skipped and faces naming missing vertices are
// dropped, with one log line per load. Copies share the sub-meshes.
class AReader3ds
{
public:
    AReader3ds();
    AReader3ds(const AReader3ds& other);
    AReader3ds& operator=(const AReader3ds& other);
    virtual ~AReader3ds();

    // Appends the file's sub-meshes and merges their boxes into the overall box; false, with nothing
    // changed, when the file is not a regular file of bounded size.
    bool Load(const std::wstring& fileName);
    const std::list<std::shared_ptr<ASubMesh>>& GetMeshes() const { return m_Meshes; }
    const AMath::AxisAlignedBox& GetBBox() const { return m_BBox; }

private:
    std::list<std::shared_ptr<ASubMesh>> m_Meshes;
    AMath::AxisAlignedBox m_BBox;
};

} // namespace ZymCore
