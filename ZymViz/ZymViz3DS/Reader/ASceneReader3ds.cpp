// ASceneReader3ds: materials to face styles, and mesh instances to entity nodes, through lib3ds.
#include <ZymViz3DS/ASceneReader3ds.h>

#include "Chunk3ds.h"
#include "Lib3dsAdaptor.h"
#include "Precheck3ds.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymVizData/AMaterial.h>
#include <ZymVizData/AMeshEntity.h>
#include <ZymVizData/ASubMesh.h>

#include <cmath>
#include <cstring>

namespace ZymCore
{

namespace
{

// Imports a 3DS file through lib3ds as one group of entity nodes. Load checks the bytes before
// lib3ds parses them, turns the materials into styles in m_MaterialMap, then orders or creates the
// nodes and evaluates them at frame 0. ParseNodes walks those nodes and has CreateSubMesh build an
// entity for each usable mesh instance, with a style looked up in the map filled before. The
// budget m_PlacedLeft is shared by all instances of one load. The lib3ds file is freed last,
// because the walk works on its nodes and meshes.
bool Finite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

void Refuse(const std::wstring& fileName, const std::string& why)
{
    AcAssert::Assert(false, "Cannot import the 3ds file " + AStringUtil::W2Utf8(fileName) + ": " + why,
                     __FILE__, __LINE__);
}

} // namespace

ASceneReader3ds::ASceneReader3ds() {}

ASceneReader3ds::ASceneReader3ds(const ASceneReader3ds& other) = default;

ASceneReader3ds& ASceneReader3ds::operator=(const ASceneReader3ds& other) = default;

ASceneReader3ds::~ASceneReader3ds() {}

// False when the file cannot be read, fails the precheck or is turned down by lib3ds. A file
// without a usable mesh still gives true, and m_SceneNode then stays as it was.
bool ASceneReader3ds::Load(const std::wstring& fileName)
{
    std::vector<unsigned char> bytes;
    std::vector<std::string> meshNames;
    std::string why;
    if (!Chunk3ds::ReadBoundedFile(fileName, bytes, why) || !Precheck3ds(bytes, meshNames, why))
    {
        Refuse(fileName, why);
        return false;
    }
    Lib3dsFile* file = Lib3ds::LoadFile(bytes);
    if (!file)
    {
        Refuse(fileName, "lib3ds cannot read it");
        return false;
    }

    for (Lib3dsMaterial* material = file->materials; material; material = material->next)
    {
        // The first material of a name wins, and later ones with the same name are passed over.
        if (m_MaterialMap.count(material->name) != 0)
            continue;
        // A material with a NaN or infinite number gets no style. CreateSubMesh then finds no
        // entry for it and tries the material of the next face.
        if (!Finite(material->ambient, 3) || !Finite(material->diffuse, 3) ||
            !Finite(material->specular, 3) || !Finite(&material->shininess, 1) ||
            !Finite(&material->transparency, 1))
        {
            Refuse(fileName,
                   std::string("the material ") + material->name + " has a number that is not finite");
            continue;
        }
        auto style = std::make_shared<AFaceStyle>();
        auto look = std::make_shared<AMaterial>();
        style->SetUseMaterial(true);
        style->SetMaterial(look);
        // The alpha is the file's transparency itself, as the styles of imported scenes always had it.
        const float transparency = material->transparency;
        const AMath::ColourValue colour(material->diffuse[0], material->diffuse[1], material->diffuse[2],
                                        transparency);
        style->SetColor(colour);
        // Only values strictly between 0 and 1 set the flag: 0.5 does, 0 and 1 do not.
        style->SetTransparent(transparency > 0.0f && transparency < 1.0f);
        look->SetDiffuse(colour);
        look->SetAmbient(
            AMath::ColourValue(material->ambient[0], material->ambient[1], material->ambient[2], 1.0f));
        look->SetSpecular(
            AMath::ColourValue(material->specular[0], material->specular[1], material->specular[2], 1.0f));
        look->SetShininess(material->shininess);
        m_MaterialMap[material->name] = style;
    }

    m_PlacedLeft = MaxPlaced;
    if (!file->nodes)
        Lib3ds::CreateNodesForMeshes(file, meshNames);
    else
        Lib3ds::RestoreNodeOrder(file);
    // Works out the matrix of each node at frame 0. This must come after the nodes are created or
    // ordered and before ParseNodes, whose placements use those matrices.
    lib3ds_file_eval(file, 0.0f);

    auto root = std::make_shared<AGroupSceneNode>();
    ParseNodes(file, file->nodes, root);
    if (root->GetChildCount() > 0)
        m_SceneNode = root;
    Lib3ds::FreeFile(file);
    return true;
}

// Goes through siblings in a loop and children by recursion. All entities land in the same group,
// so the node tree is flattened, which works because the evaluated matrix of a node already
// includes its parents.
void ASceneReader3ds::ParseNodes(Lib3dsFile* file, Lib3dsNode* node,
                                 const std::shared_ptr<AGroupSceneNode>& group)
{
    for (; node; node = node->next)
    {
        // This leaves out the children of such a node as well.
        if (!Lib3ds::IsMeshInstance(node))
            continue;
        std::shared_ptr<AEntitySceneNode> entity = CreateSubMesh(file, node);
        if (entity)
            group->AddChildNode(entity);
        // Children are visited even when the node itself gave no entity, for example because its
        // mesh has no points.
        ParseNodes(file, node->childs, group);
    }
}

// Builds the entity for one instance of a mesh. Null means that the mesh is missing or empty,
// exceeds the budget, has a matrix without an inverse or gets a vertex that is not finite. Several
// nodes can share one mesh, so a change made to it here is seen by the next instance.
std::shared_ptr<AEntitySceneNode> ASceneReader3ds::CreateSubMesh(Lib3dsFile* file, Lib3dsNode* node)
{
    Lib3dsMesh* mesh = Lib3ds::MeshForNode(file, node);
    if (!mesh || mesh->points == 0 || !mesh->pointL)
        return nullptr;

    // Faces that name a vertex the mesh does not have never reach the normals or the renderer.
    Lib3dsDword kept = 0;
    // Kept faces move down in place: if face 1 of 0, 1 and 2 is bad, face 2 lands in slot 1 and
    // kept ends at 2. Since kept never passes i, no face is overwritten before it is read. The
    // lowered count stays in the mesh, so a later instance drops and logs nothing.
    for (Lib3dsDword i = 0; i < mesh->faces; ++i)
    {
        const Lib3dsFace& face = mesh->faceL[i];
        if (face.points[0] < mesh->points && face.points[1] < mesh->points && face.points[2] < mesh->points)
            mesh->faceL[kept++] = face;
    }
    if (kept != mesh->faces)
    {
        AcAssert::Assert(false,
                         std::string("3ds mesh ") + mesh->name + ": faces naming missing vertices dropped",
                         __FILE__, __LINE__);
        mesh->faces = kept;
    }

    // A mesh of 8 points and 12 faces costs 8 + 3 * 12 = 44, and each further instance of it costs
    // the same again.
    const size_t placed = size_t(mesh->points) + 3 * size_t(mesh->faces);
    if (placed > m_PlacedLeft)
    {
        if (m_PlacedLeft > 0)
            AcAssert::Assert(false, "3ds file: the scene is too large, further meshes are left out", __FILE__,
                             __LINE__);
        // Zero closes the budget for the rest of the load. A mesh that gets this far has at least
        // one point and so costs at least 1, which leaves out even small ones that would have
        // fitted. The test above keeps the log to one line.
        m_PlacedLeft = 0;
        return nullptr;
    }
    m_PlacedLeft -= placed;

    Lib3dsMatrix inverse;
    lib3ds_matrix_copy(inverse, mesh->matrix);
    if (!lib3ds_matrix_inv(inverse))
    {
        AcAssert::Assert(false, std::string("3ds mesh ") + mesh->name + ": its matrix cannot be inverted",
                         __FILE__, __LINE__);
        return nullptr;
    }
    // Builds node matrix * pivot shift * inverse mesh matrix. A vertex therefore first leaves the
    // placement stored with the mesh, then moves by minus the pivot, and last takes the place of
    // the node. Swapping these steps would put the mesh elsewhere.
    Lib3dsMatrix placement;
    lib3ds_matrix_copy(placement, node->matrix);
    const float* pivot = Lib3ds::Pivot(node);
    Lib3ds::MatrixTranslate(placement, -pivot[0], -pivot[1], -pivot[2]);
    Lib3ds::MatrixMult(placement, placement, inverse);

    // The mesh is transformed in place for the normals, and put back for its next instance.
    const std::vector<Lib3dsPoint> own(mesh->pointL, mesh->pointL + mesh->points);
    bool finite = true;
    for (Lib3dsDword i = 0; i < mesh->points; ++i)
    {
        Lib3dsVector moved;
        lib3ds_vector_transform(moved, placement, mesh->pointL[i].pos);
        lib3ds_vector_copy(mesh->pointL[i].pos, moved);
        finite = finite && Finite(moved, 3);
    }
    std::shared_ptr<AEntitySceneNode> entityNode;
    if (!finite)
    {
        AcAssert::Assert(false, std::string("3ds mesh ") + mesh->name + ": a placed vertex is not finite",
                         __FILE__, __LINE__);
    }
    else
    {
        auto subMesh = std::make_shared<ASubMesh>();
        const AMath::Vector3 first(mesh->pointL[0].pos[0], mesh->pointL[0].pos[1], mesh->pointL[0].pos[2]);
        // The box starts at the first vertex, which exists because meshes without points were
        // turned away above.
        AMath::AxisAlignedBox box(first, first);
        std::vector<float>& vertices = subMesh->VertexBuffer();
        vertices.reserve(3 * size_t(mesh->points));
        for (Lib3dsDword i = 0; i < mesh->points; ++i)
        {
            const float* p = mesh->pointL[i].pos;
            vertices.insert(vertices.end(), p, p + 3);
            box.merge(AMath::Vector3(p[0], p[1], p[2]));
        }
        // lib3ds 1.3 counts texture coordinates apart from vertices: missing ones are (0, 0).
        if (mesh->texels > 0 && mesh->texelL)
        {
            std::vector<float>& uv = subMesh->TexCoordBuffer();
            uv.assign(2 * size_t(mesh->points), 0.0f);
            for (Lib3dsDword i = 0; i < std::min(mesh->texels, mesh->points); ++i)
            {
                for (int k = 0; k < 2; ++k)
                    uv[2 * i + k] = std::isfinite(mesh->texelL[i][k]) ? mesh->texelL[i][k] : 0.0f;
            }
        }
        if (mesh->faces > 0 && mesh->faceL)
        {
            Lib3ds::CalculateVertexNormals(mesh, subMesh->NormalBuffer());
            std::vector<unsigned int>& indices = subMesh->IndexBuffer();
            indices.reserve(3 * size_t(mesh->faces));
            for (Lib3dsDword i = 0; i < mesh->faces; ++i)
                indices.insert(indices.end(), mesh->faceL[i].points, mesh->faceL[i].points + 3);
        }
        subMesh->SetBBox(box);
        auto entity = std::make_shared<AMeshEntity>();
        entity->SetItem(subMesh);
        entity->SetBBox(box);
        entityNode = std::make_shared<AEntitySceneNode>();
        entityNode->SetEntity(entity);

        // One style covers the whole entity. The first face whose material is in this file and has
        // a style decides it, and with no such face no style is set.
        for (Lib3dsDword i = 0; i < mesh->faces; ++i)
        {
            const char* name = Lib3ds::FaceMaterialName(mesh->faceL[i]);
            if (name[0] == 0 || !lib3ds_file_material_by_name(file, name))
                continue;
            const auto style = m_MaterialMap.find(name);
            if (style != m_MaterialMap.end())
            {
                entityNode->SetStyle(FaceStyleIndex, style->second);
                break;
            }
        }
    }
    // Both branches meet here, so the vertices are put back for a dropped instance too. Otherwise
    // the next instance would be placed on top of this placement.
    std::copy(own.begin(), own.end(), mesh->pointL);
    return entityNode;
}

} // namespace ZymCore
