// ASkpEntityWalker: the walk of one model's entity lists, and the conversion of each face.
#include "ASkpEntityWalker.h"

#include "SkpMath.h"

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AMaterial.h>
#include <ZymVizData/APolygonEntity.h>
#include <ZymVizData/APolygonListEntity.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ATexture.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace ZymCore
{

using namespace SkpReader;

namespace
{

// Items come as the collection's own kind of interface.
template <class T> TSkpPtr<T> Item(ISkpCollection* collection, int32_t index)
{
    TSkpPtr<T> item;
    SkpCheck(collection->GetItem(index, item.OutVoid()));
    return item;
}

// Lets a call be made directly on a pointer just received: SkpAbandon throws on null, so the
// result is not null. The reference stays with p, so the raw pointer must not outlive it.
template <class T> T* Need(const TSkpPtr<T>& p)
{
    if (!p)
        SkpAbandon("The SketchUp reader gave no object for a call that needs one!");
    return p.Get();
}

int32_t Count(ISkpCollection* collection)
{
    int32_t count = 0;
    SkpCheck(collection->GetCount(&count));
    return count;
}

// An object without an entity list abandons the import here rather than being skipped, so callers
// use the result without a test.
TSkpPtr<ISkpEntities> EntityList(IUnknown* object)
{
    TSkpPtr<ISkpEntities> entities;
    SkpCheck(object->QueryInterface(IID_ISkpEntities, entities.OutVoid()));
    Need(entities);
    return entities;
}

// The unit normal of (a - b) x (c - b) over stored float positions; zero when the three are
// collinear or coincide.
AMath::Vector3 Normal(const float* a, const float* b, const float* c)
{
    // Widened to vectors before subtracting. For a = (1,0,0), b = (0,0,0), c = (0,1,0) the product
    // is (1,0,0) x (0,1,0) = (0,0,1); swapping a and c turns the normal round.
    const AMath::Vector3 pa(a[0], a[1], a[2]), pb(b[0], b[1], b[2]), pc(c[0], c[1], c[2]);
    const AMath::Vector3 n = (pa - pb).crossProduct(pc - pb);
    const double length = n.length();
    // The negated comparison also catches a NaN length, which a plain "length <= 0" would let
    // through to the division.
    if (!(length > 0.0) || !std::isfinite(length))
        return AMath::Vector3::ZERO;
    return n / length;
}

// Whether anything, a dangling link included, has this path ('\\' read as '/').
bool Exists(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'\\', L'/');
    struct stat info;
    // Only ENOENT counts as absent. Any other failure, such as a folder that may not be searched,
    // reads as existing, so in doubt the texture is not written.
    return ::lstat(AStringUtil::W2Utf8(path).c_str(), &info) == 0 || errno != ENOENT;
}

AMath::AxisAlignedBox BoxOf(const std::vector<float>& xyz)
{
    AMath::AxisAlignedBox box;
    // With no corners the loop does not run and the box stays as it was constructed.
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
        box.merge(AMath::Vector3(xyz[i], xyz[i + 1], xyz[i + 2]));
    return box;
}

} // namespace

ASkpEntityWalker::ASkpEntityWalker(ISkpTextureWriter* textureWriter, const std::wstring& modelFolder)
    : m_ModelFolder(modelFolder)
{
    // TSkpPtr takes over a reference without adding one, so the walker adds its own first and the
    // caller keeps the one it has.
    if (textureWriter)
        textureWriter->AddRef();
    m_TextureWriter = TSkpPtr<ISkpTextureWriter>(textureWriter);
}

bool ASkpEntityWalker::MayWriteTexture(const std::wstring& name)
{
    // The answer is kept per name, so a walker looks up and logs a name once, and faces that share
    // a texture get the same answer.
    const auto known = m_TextureNames.find(name);
    if (known != m_TextureNames.end())
        return known->second;
    // Textures are written only after the walk, so what is there now was there before the import:
    // it is not the import's to replace. The texture is not written and the material shows that file.
    // Seen on every import of a model into a folder it was imported into before, so only the log
    // file has it.
    const bool free = !Exists(m_ModelFolder + name);
    if (!free)
        ALog::Instance().Output(L"A SketchUp texture file exists beside the model and is not written: " +
                                m_ModelFolder + name);
    m_TextureNames.emplace(name, free);
    return free;
}

void ASkpEntityWalker::CountEntity()
{
    // A component's content is walked again for each instance, so a small file can unfold into a
    // huge scene. Three nested levels of ten instances with one face at the bottom count 10 + 100
    // + 1000 instances and 1000 faces, 2110 in all. Exactly kSkpMaxEntities still passes.
    if (++m_Entities > kSkpMaxEntities)
        SkpAbandon("The SketchUp model has too many entities!");
}

std::size_t ASkpEntityWalker::TakeCorners(int32_t count)
{
    if (count < 0)
        SkpAbandon("The SketchUp model has a negative count!");
    // Compared with what is left rather than by adding first, so the sum cannot overflow.
    // m_Corners never exceeds the limit, which keeps the subtraction from wrapping: with 10 left,
    // 10 pass and 11 abandon. This runs before the caller sizes its buffers.
    if (static_cast<std::size_t>(count) > kSkpMaxCorners - m_Corners)
        SkpAbandon("The SketchUp model has too many corners!");
    m_Corners += static_cast<std::size_t>(count);
    return static_cast<std::size_t>(count);
}

// Walks depth first through component instances, then groups, then faces. The tree is flattened:
// the same root is passed down, and nesting survives only in m_Inheritance, which gains one entry
// before each descent and loses it after. An exception skips the Pop, so a walker is not usable
// after an abandoned walk.
void ASkpEntityWalker::WalkEntities(ISkpEntities* list, AGroupSceneNode& root)
{
    // Tested on entry, before going deeper, so a component that contains itself ends in an
    // abandoned import instead of exhausting the call stack.
    if (m_Inheritance.Depth() >= kSkpMaxNesting)
        SkpAbandon("The SketchUp model is nested too deep!");
    // Holds a reference of its own for the whole walk, as the pointer takes one over without
    // adding it.
    list->AddRef();
    TSkpPtr<ISkpEntities> entities(list);

    TSkpPtr<ISkpCollection> instances;
    SkpCheck(entities->GetComponentInstances(instances.Out()));
    const int32_t instanceCount = Count(Need(instances));
    for (int32_t i = 0; i < instanceCount; ++i)
    {
        TSkpPtr<ISkpComponentInstance> instance = Item<ISkpComponentInstance>(instances.Get(), i);
        // An item that comes back null is passed over and not counted, unlike a missing definition
        // or entity list, which abandons the import.
        if (!instance)
            continue;
        CountEntity();
        TSkpPtr<ISkpComponentDefinition> definition;
        SkpCheck(instance->GetDefinition(definition.Out()));
        TSkpPtr<ISkpEntities> body = EntityList(Need(definition));
        m_Inheritance.PushComponentInstance(instance.Get());
        WalkEntities(body.Get(), root);
        m_Inheritance.Pop();
    }

    TSkpPtr<ISkpCollection> groups;
    SkpCheck(entities->GetGroups(groups.Out()));
    const int32_t groupCount = Count(Need(groups));
    for (int32_t i = 0; i < groupCount; ++i)
    {
        TSkpPtr<ISkpGroup> group = Item<ISkpGroup>(groups.Get(), i);
        if (!group)
            continue;
        CountEntity();
        TSkpPtr<ISkpEntities> body = EntityList(group.Get());
        m_Inheritance.PushGroup(group.Get());
        WalkEntities(body.Get(), root);
        m_Inheritance.Pop();
    }

    TSkpPtr<ISkpCollection> faces;
    SkpCheck(entities->GetFaces(faces.Out()));
    const int32_t faceCount = Count(Need(faces));
    for (int32_t i = 0; i < faceCount; ++i)
    {
        TSkpPtr<ISkpFace> face = Item<ISkpFace>(faces.Get(), i);
        if (!face)
            continue;
        CountEntity();
        // Pushed before the conversion because MakeFaceNode takes materials and transform from
        // m_Inheritance, not from the face.
        m_Inheritance.PushFace(face.Get());
        root.AddChildNode(MakeFaceNode(face.Get()));
        m_Inheritance.Pop();
    }
}

// Builds the style from the front material first, since whether it has a texture decides if
// texture coordinates are stored, then the geometry. The back material only affects how the mapper
// and the mesh are requested. Without a front material the node gets no style.
std::shared_ptr<ASceneNode> ASkpEntityWalker::MakeFaceNode(ISkpFace* face)
{
    std::shared_ptr<AEntitySceneNode> node = std::make_shared<AEntitySceneNode>();
    int32_t frontTexture = 0, backTexture = 0;

    TSkpPtr<ISkpMaterial> front = m_Inheritance.GetFrontMaterial();
    if (front)
    {
        SkpCheck(front->HasTexture(&frontTexture));
        std::shared_ptr<AFaceStyle> style = std::make_shared<AFaceStyle>();
        // Mid grey, opaque, for a material without a colour of its own.
        AMath::ColourValue colour(0.5f, 0.5f, 0.5f, 1.0f);
        int32_t hasColour = 0;
        SkpCheck(front->HasColor(&hasColour));
        if (hasColour)
        {
            uint32_t word = 0;
            front->GetColor(&word);
            colour.setAsRGBA(word);
        }
        int32_t hasOpacity = 0;
        SkpCheck(front->HasOpacity(&hasOpacity));
        if (hasOpacity)
        {
            double opacity = 1.0;
            SkpCheck(front->GetOpacity(&opacity));
            // Set after the colour word, which carries an alpha of its own and would otherwise
            // overwrite the opacity.
            colour.a = static_cast<float>(opacity);
            style->SetTransparent(true);
        }
        style->SetColor(colour);
        if (frontTexture)
        {
            TSkpPtr<ISkpTexture> texture;
            SkpCheck(front->GetTexture(texture.Out()));
            if (texture)
            {
                std::shared_ptr<AMaterial> material = std::make_shared<AMaterial>();
                style->SetMaterial(material);
                material->SetDiffuse(colour);
                BSTR fileName = nullptr;
                const int32_t result = texture->GetFileName(&fileName);
                const std::wstring file = fileName ? std::wstring(fileName) : std::wstring();
                // Copied and freed before the result is checked, so an exception from the check
                // cannot leak the string.
                SysFreeString(fileName);
                SkpCheck(result);
                const std::wstring name = SkpTextureName(file);
                // A name that leaves only the folder would point the texture at a folder.
                if (name.empty() || name == L"." || name == L"..")
                {
                    AcAssert::Assert(false, L"A SketchUp texture has no file name: " + file, __FILE__,
                                     __LINE__);
                }
                // The writer makes a file of this name beside the model: only an image name may be
                // made there, so that a model cannot name a document, a script or itself.
                else if (!SkpIsImageFileName(name))
                {
                    AcAssert::Assert(false, L"A SketchUp texture is not named as an image file: " + file,
                                     __FILE__, __LINE__);
                }
                else
                {
                    std::shared_ptr<ATexture> image = std::make_shared<ATexture>();
                    image->SetName(name);
                    image->SetFileName(m_ModelFolder + name);
                    material->SetDiffuseTexture(image);
                    // The image is already attached, so the material names the file either way;
                    // only the writing depends on this. LoadFace merely registers the face, and
                    // AReaderSkp writes the files after the walk.
                    if (MayWriteTexture(name))
                    {
                        int32_t index = 0;
                        SkpCheck(m_TextureWriter->LoadFace(face, 1, &index));
                    }
                }
            }
        }
        node->SetStyle(FaceStyleIndex, style);
    }
    front.Reset();

    TSkpPtr<ISkpMaterial> back = m_Inheritance.GetBackMaterial();
    if (back)
        SkpCheck(back->HasTexture(&backTexture));
    back.Reset();

    TSkpPtr<ISkpUVMapper> mapper;
    // Made when either side has a texture. The store lambda uses the mapper only with a front
    // texture, so it is never null there.
    if (frontTexture || backTexture)
    {
        TSkpPtr<IUnknown> uvHelper;
        SkpCheck(m_TextureWriter->QueryInterface(IID_ISkpUVHelper, uvHelper.OutVoid()));
        SkpCheck(face->GetUVMapper(frontTexture, backTexture, Need(uvHelper), mapper.Out()));
        Need(mapper);
    }

    const CInheritanceManager::Matrix m = m_Inheritance.GetTransform();
    // Stores corner i of a polygon: the position as floats, u and v from the unrounded position.
    auto store = [&](ISkpPoint* point, std::size_t i, ASubPolygon& polygon)
    {
        double p[3] = {0.0, 0.0, 0.0}, w[3];
        point->GetX(&p[0]);
        point->GetY(&p[1]);
        point->GetZ(&p[2]);
        TransformPoint(m.data(), p, w);
        std::vector<float>& xyz = polygon.VertexBuffer();
        xyz[3 * i] = static_cast<float>(w[0]);
        xyz[3 * i + 1] = static_cast<float>(w[1]);
        xyz[3 * i + 2] = static_cast<float>(w[2]);
        if (frontTexture)
        {
            double u = 0.0, v = 0.0, q = 0.0;
            mapper->GetUVQ(w[0], w[1], w[2], &u, &v, &q);
            polygon.TexCoordBuffer()[2 * i] = static_cast<float>(u);
            polygon.TexCoordBuffer()[2 * i + 1] = static_cast<float>(v);
        }
    };
    // Must run before store, which writes by index and does not grow the buffers. Four corners
    // give 12 position floats and, with a front texture, 8 texture floats; corner 2 then fills
    // floats 6 to 8 and 4 to 5.
    auto size = [&](ASubPolygon& polygon, std::size_t n)
    {
        polygon.VertexBuffer().resize(3 * n);
        if (frontTexture)
            polygon.TexCoordBuffer().resize(2 * n);
    };

    TSkpPtr<ISkpCollection> loops;
    SkpCheck(face->GetLoops(loops.Out()));
    const int32_t loopCount = Count(Need(loops));
    loops.Reset();

    // A face with a single loop keeps its outline as one polygon. Any other loop count, as with
    // holes, goes through the reader's mesh below and becomes a list of polygons.
    if (loopCount == 1)
    {
        TSkpPtr<ISkpLoop> loop;
        SkpCheck(face->GetOuterLoop(loop.Out()));
        TSkpPtr<ISkpCollection> vertices;
        SkpCheck(Need(loop)->GetVertices(vertices.Out()));
        // Charged against the corner limit before the buffers are sized from the count.
        const std::size_t n = TakeCorners(Count(Need(vertices)));

        std::shared_ptr<APolygonEntity> entity = std::make_shared<APolygonEntity>();
        std::shared_ptr<ASubPolygon> polygon = std::make_shared<ASubPolygon>();
        size(*polygon, n);
        for (std::size_t i = 0; i < n; ++i)
        {
            TSkpPtr<ISkpVertex> vertex = Item<ISkpVertex>(vertices.Get(), static_cast<int32_t>(i));
            TSkpPtr<ISkpPoint> point;
            SkpCheck(Need(vertex)->GetPosition(point.Out()));
            store(Need(point), i, *polygon);
        }
        const std::vector<float>& xyz = polygon->VertexBuffer();
        // Taken from the first three corners only, with corner 0 as the apex. Fewer than three
        // would put &xyz[6] outside the buffer, so they get a zero normal.
        polygon->SetNormal(n >= 3 ? Normal(&xyz[3], &xyz[0], &xyz[6]) : AMath::Vector3::ZERO);
        polygon->SetBBox(BoxOf(xyz));
        entity->SetItem(polygon);
        entity->SetBBox(polygon->GetBBox());
        node->SetEntity(entity);
        return node;
    }

    TSkpPtr<ISkpPolygonMesh> mesh;
    if (frontTexture || backTexture)
        face->GetMeshWithUV(3, mapper.Get(), mesh.Out());
    else
        face->GetMesh(0, nullptr, mesh.Out());
    // Both mesh calls are judged by this pointer alone.
    if (!mesh)
        SkpAbandon("A SketchUp face has no polygon mesh!");

    std::shared_ptr<APolygonListEntity> entity = std::make_shared<APolygonListEntity>();
    int32_t polygons = 0;
    SkpCheck(mesh->GetPolygonCount(&polygons));
    // The mesh numbers polygons and their points from 1, while the buffers start at 0, hence j - 1
    // in the call to store.
    for (int32_t k = 1; k <= polygons; ++k)
    {
        // Mesh polygons count towards the same limit as instances, groups and faces, so one face
        // cannot bring in an unlimited number.
        CountEntity();
        int32_t corners = 0;
        SkpCheck(mesh->GetPolygonPointCount(k, &corners));
        const std::size_t c = TakeCorners(corners);
        std::shared_ptr<ASubPolygon> polygon = std::make_shared<ASubPolygon>();
        size(*polygon, c);
        for (std::size_t j = 1; j <= c; ++j)
        {
            TSkpPtr<ISkpPoint> point;
            SkpCheck(mesh->GetPoint(k, static_cast<int32_t>(j), point.Out()));
            store(Need(point), j - 1, *polygon);
        }
        const std::vector<float>& xyz = polygon->VertexBuffer();
        polygon->SetNormal(c >= 3 ? Normal(&xyz[0], &xyz[3], &xyz[6]) : AMath::Vector3::ZERO);
        polygon->SetBBox(BoxOf(xyz));
        entity->AddItem(polygon);
    }
    node->SetEntity(entity);
    return node;
}

} // namespace ZymCore
