// VizGeomTestUtil: the geometry display tests' domain assertions: tags of list entities and the
// consistency of sub-mesh buffers.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ATopoEntity.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace VizGeomTest
{

using namespace ZymCore;

template <class List> std::vector<int> TagsOf(const std::shared_ptr<List>& list)
{
    std::vector<int> tags;
    if (list)
        for (const auto& item : list->GetItems())
            tags.push_back(item->GetTag());
    return tags;
}

inline std::vector<int> Range(int count)
{
    std::vector<int> tags;
    for (int i = 0; i < count; ++i)
        tags.push_back(i);
    return tags;
}

// The entity is a topology entity.
inline std::shared_ptr<ATopoEntity> AsTopo(const std::shared_ptr<AEntity>& entity)
{
    return std::dynamic_pointer_cast<ATopoEntity>(entity);
}

// The outer box holds the inner one and stands out from it by at most the margin on every side.
inline ::testing::AssertionResult Encloses(const AMath::AxisAlignedBox& outer,
                                           const AMath::AxisAlignedBox& inner, double margin)
{
    const AMath::Vector3 low = inner.getMinimum() - outer.getMinimum();
    const AMath::Vector3 high = outer.getMaximum() - inner.getMaximum();
    for (double gap : {low.x, low.y, low.z, high.x, high.y, high.z})
        if (gap < 0 || gap > margin)
            return ::testing::AssertionFailure() << "the boxes differ by " << gap << " on one side";
    return ::testing::AssertionSuccess();
}

// Buffers the renderer can draw as they stand: three floats a vertex, normals and texture coordinates
// for every vertex, whole triangles naming existing vertices, texture coordinates within [0, 1].
inline ::testing::AssertionResult IsDrawableMesh(ASubMesh& mesh)
{
    std::ostringstream fault;
    const size_t vertices = mesh.VertexBuffer().size() / 3;
    if (vertices == 0 || mesh.VertexBuffer().size() % 3 != 0)
        fault << "vertex buffer of " << mesh.VertexBuffer().size() << " floats; ";
    if (mesh.NormalBuffer().size() != 3 * vertices)
        fault << mesh.NormalBuffer().size() << " normal floats for " << vertices << " vertices; ";
    if (mesh.TexCoordBuffer().size() != 2 * vertices)
        fault << mesh.TexCoordBuffer().size() << " texture floats for " << vertices << " vertices; ";
    if (mesh.IndexBuffer().empty() || mesh.IndexBuffer().size() % 3 != 0)
        fault << "index buffer of " << mesh.IndexBuffer().size() << "; ";
    for (unsigned index : mesh.IndexBuffer())
        if (index >= vertices)
        {
            fault << "index " << index << " past " << vertices << " vertices; ";
            break;
        }
    for (float uv : mesh.TexCoordBuffer())
        if (!(uv >= 0.0f && uv <= 1.0f))
        {
            fault << "texture coordinate " << uv << " outside [0, 1]; ";
            break;
        }
    if (fault.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sub-mesh " << mesh.GetTag() << ": " << fault.str();
}

} // namespace VizGeomTest
