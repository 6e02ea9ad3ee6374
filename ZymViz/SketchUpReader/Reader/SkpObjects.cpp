// SkpObjects: the reader's objects behind the interfaces, its entry point, the texture writer and the
// test hooks.
#include "SkpModel.h"

#include <SketchUpReader/SkpInterfaces.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <unistd.h>

#define SKP_EXPORT __attribute__((visibility("default")))

namespace SkpReader
{

namespace
{

// Length of each row in the fault table. The highest slot passed to SKP_FAULT in this code is 17,
// and SkpTestSetFault refuses a slot of 32 or more.
const int kSlotCount = 32;
// One counter for every TObject instantiation, raised in the constructor and lowered in the
// destructor, so it covers all kinds of object together.
std::atomic<int32_t> g_Live(0);
// Indexed by kind, then slot. Kinds start at 1, so row 0 stays unused, and the extra row makes the
// last kind a valid index. A kind added after SkpKindUVHelper needs a new bound here and in
// SkpTestSetFault. Zero initialisation means SkpFaultNone everywhere.
int32_t g_Faults[SkpKindUVHelper + 1][kSlotCount] = {};

// True when a test hook governs the call; `result` is then what the call returns. The caller has
// already cleared its out values.
bool Faulted(SkpObjectKind kind, int slot, int32_t& result)
{
    const int32_t mode = g_Faults[kind][slot];
    if (mode == SkpFaultNone)
        return false;
    // Any mode other than none and fail ends up as SKP_OK, which together with an out pointer
    // already set to null gives the null-out case.
    result = mode == SkpFaultFail ? SKP_E_FAIL : SKP_OK;
    return true;
}

// Returns from the enclosing method when a fault is set, with Kind taken from the class that uses
// it. It has to stand after the null checks and the clearing of an out interface, but before any
// object is made. Methods with a numeric out value don't clear it, so a fault leaves the caller's
// number as it was.
#define SKP_FAULT(slot)                                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        int32_t faultResult;                                                                                 \
        if (Faulted(Kind, slot, faultResult))                                                                \
            return faultResult;                                                                              \
    } while (false)

// Implements one placeholder slot. The position in the virtual table comes from the interface's
// declaration, not from where this stands in the class. It doesn't consult the fault table, so a
// fault set on a reserved slot changes nothing.
#define SKP_RESERVED(n)                                                                                      \
    int32_t Reserved##n() override                                                                           \
    {                                                                                                        \
        return SKP_E_NOTIMPL;                                                                                \
    }

// Reference counting, the live-object count and QueryInterface for IUnknown; a subclass answers
// the other ids it serves in QueryOther.
template <class I, SkpObjectKind K> class TObject : public I
{
public:
    static const SkpObjectKind Kind = K;

    TObject() { ++g_Live; }
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    // Virtual so that the delete in Release also destroys the subclass's members, such as its
    // share of the model. It is declared here and not in the interface, which keeps it out of the
    // numbered slots.
    virtual ~TObject() { --g_Live; }

    int32_t QueryInterface(const IID& iid, void** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        // Slot 0 covers every id, so a fault here also blocks IUnknown and whatever QueryOther
        // would have served.
        SKP_FAULT(0);
        if (iid == IID_IUnknown)
        {
            // This answer hands out the object itself and therefore needs another reference. The
            // QueryOther overrides create a new object, whose initial count of 1 already belongs
            // to the caller, so they must not add one.
            AddRef();
            *out = static_cast<IUnknown*>(this);
            return SKP_OK;
        }
        return QueryOther(iid, out);
    }
    uint32_t AddRef() override { return ++m_Refs; }
    uint32_t Release() override
    {
        // The count is copied first because m_Refs is gone once the object has deleted itself.
        const uint32_t left = --m_Refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Called with *out already null, so an override can refuse an id by returning the error alone.
    virtual int32_t QueryOther(const IID& iid, void** out) { return SKP_E_NOINTERFACE; }

private:
    // Starts at 1: the reference made by new is the one passed to the caller, and a single Release
    // destroys the object.
    uint32_t m_Refs = 1;
};

// Shared ownership of the loaded model. Many objects below keep raw pointers into it and hold a
// ModelPtr beside them, so a face or loop stays usable after the caller has released the document
// it came from.
typedef std::shared_ptr<const Model> ModelPtr;

class Point : public TObject<ISkpPoint, SkpKindPoint>
{
public:
    // The coordinates are copied, so a point needs no share of the model.
    explicit Point(const Point3& p) : m_P(p) {}
    SKP_RESERVED(3)
    int32_t GetX(double* x) override { return Get(4, x, m_P.x); }
    int32_t GetY(double* y) override { return Get(5, y, m_P.y); }
    int32_t GetZ(double* z) override { return Get(6, z, m_P.z); }

private:
    // Common body of the three getters; the slot is a parameter so that a fault can hit one
    // coordinate and leave the other two working.
    int32_t Get(int slot, double* out, double value)
    {
        if (!out)
            return SKP_E_POINTER;
        SKP_FAULT(slot);
        *out = value;
        return SKP_OK;
    }
    Point3 m_P;
};

class Vertex : public TObject<ISkpVertex, SkpKindVertex>
{
public:
    explicit Vertex(const Point3& p) : m_P(p) {}
    SKP_RESERVED(3)
    int32_t GetPosition(ISkpPoint** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(4);
        *out = new Point(m_P);
        return SKP_OK;
    }

private:
    Point3 m_P;
};

// A collection owns nothing of its items: it makes a new object per GetItem.
class Collection : public TObject<ISkpCollection, SkpKindCollection>
{
public:
    // The count is fixed here and make is called only with an index below it. The make function
    // must cast to the item's interface before converting to void*, because the caller reads the
    // pointer back as that interface.
    Collection(int32_t count, std::function<void*(int32_t)> make) : m_Count(count), m_Make(std::move(make)) {}
    int32_t GetCount(int32_t* count) override
    {
        if (!count)
            return SKP_E_POINTER;
        SKP_FAULT(3);
        *count = m_Count;
        return SKP_OK;
    }
    int32_t GetItem(int32_t index, void** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(4);
        // Indexes start at 0, unlike those of the polygon mesh: with a count of 3, 0 to 2 are
        // accepted and 3 is refused. Asking twice for the same index gives two separate objects.
        if (index < 0 || index >= m_Count)
            return SKP_E_INVALIDARG;
        *out = m_Make(index);
        return SKP_OK;
    }

private:
    int32_t m_Count;
    std::function<void*(int32_t)> m_Make;
};

class Loop : public TObject<ISkpLoop, SkpKindLoop>
{
public:
    Loop(ModelPtr model, const std::vector<Point3>* points) : m_Model(std::move(model)), m_Points(points) {}
    SKP_RESERVED(3)
    SKP_RESERVED(4)
    int32_t GetVertices(ISkpCollection** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(5);
        // Local copies are captured instead of the members, since using a member in the lambda
        // would capture this, and the collection may outlive the loop. The captured model keeps
        // the points pointer valid.
        ModelPtr model = m_Model;
        const std::vector<Point3>* points = m_Points;
        *out = new Collection(static_cast<int32_t>(points->size()),
                              [model, points](int32_t i) -> void*
                              { return static_cast<ISkpVertex*>(new Vertex((*points)[i])); });
        return SKP_OK;
    }

private:
    ModelPtr m_Model;
    const std::vector<Point3>* m_Points;
};

class Texture : public TObject<ISkpTexture, SkpKindTexture>
{
public:
    explicit Texture(const std::wstring& name) : m_Name(name) {}
    SKP_RESERVED(3)
    int32_t GetFileName(BSTR* out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(4);
        *out = SysAllocString(m_Name.c_str());
        // The string passed in is not null, so a null result means that the allocation failed.
        return *out ? SKP_OK : SKP_E_FAIL;
    }

private:
    std::wstring m_Name;
};

class MaterialObject : public TObject<ISkpMaterial, SkpKindMaterial>
{
public:
    MaterialObject(ModelPtr model, const Material* material) : m_Model(std::move(model)), m_M(material) {}
    SKP_RESERVED(3)
    int32_t HasColor(int32_t* flag) override { return Flag(4, flag, m_M->hasColour); }
    int32_t HasTexture(int32_t* flag) override { return Flag(5, flag, m_M->hasTexture); }
    int32_t GetColor(uint32_t* rgba) override
    {
        if (!rgba)
            return SKP_E_POINTER;
        SKP_FAULT(6);
        *rgba = m_M->colour;
        return SKP_OK;
    }
    int32_t GetTexture(ISkpTexture** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(7);
        // A material without a texture is a success with a null out value, so callers have to test
        // the pointer or ask HasTexture first.
        if (m_M->hasTexture)
            *out = new Texture(m_M->texture);
        return SKP_OK;
    }
    int32_t GetOpacity(double* opacity) override
    {
        if (!opacity)
            return SKP_E_POINTER;
        SKP_FAULT(8);
        *opacity = m_M->opacity;
        return SKP_OK;
    }
    int32_t HasOpacity(int32_t* flag) override { return Flag(9, flag, m_M->hasOpacity); }

private:
    // Turns a bool into the interface's 1 or 0; each flag method passes its own slot so that it
    // can be faulted separately.
    int32_t Flag(int slot, int32_t* flag, bool value)
    {
        if (!flag)
            return SKP_E_POINTER;
        SKP_FAULT(slot);
        *flag = value ? 1 : 0;
        return SKP_OK;
    }
    ModelPtr m_Model;
    const Material* m_M;
};

ISkpMaterial* NewMaterial(const ModelPtr& model, int index)
{
    // An index outside the list, including the negative one of an entity without material, gives
    // null and no error; the callers then return SKP_OK with a null material. With two materials,
    // 0 and 1 give objects, while -1 and 2 give null.
    if (index < 0 || index >= static_cast<int>(model->materials.size()))
        return nullptr;
    return new MaterialObject(model, &model->materials[index]);
}

class Transformation : public TObject<ISkpTransformation, SkpKindTransformation>
{
public:
    // Copies the 16 numbers in their given order, so the object doesn't depend on the model's
    // lifetime.
    explicit Transformation(const double* values)
    {
        for (int k = 0; k < 16; ++k)
            m_Values[k] = values[k];
    }
    int32_t GetData(double* values16) override
    {
        if (!values16)
            return SKP_E_POINTER;
        SKP_FAULT(3);
        for (int k = 0; k < 16; ++k)
            values16[k] = m_Values[k];
        return SKP_OK;
    }

private:
    double m_Values[16];
};

class Element : public TObject<ISkpElement, SkpKindElement>
{
public:
    // Holds the material's index, not a pointer: HasMaterial tests only its sign, and GetMaterial
    // looks it up through NewMaterial.
    Element(ModelPtr model, int material) : m_Model(std::move(model)), m_Material(material) {}
    SKP_RESERVED(3)
    SKP_RESERVED(4)
    int32_t HasMaterial(int32_t* flag) override
    {
        if (!flag)
            return SKP_E_POINTER;
        SKP_FAULT(5);
        *flag = m_Material >= 0 ? 1 : 0;
        return SKP_OK;
    }
    int32_t GetMaterial(ISkpMaterial** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(6);
        *out = NewMaterial(m_Model, m_Material);
        return SKP_OK;
    }

private:
    ModelPtr m_Model;
    int m_Material;
};

class PolygonMesh : public TObject<ISkpPolygonMesh, SkpKindPolygonMesh>
{
public:
    PolygonMesh(ModelPtr model, const Face* face) : m_Model(std::move(model)), m_Face(face) {}
    int32_t GetPolygonCount(int32_t* count) override
    {
        if (!count)
            return SKP_E_POINTER;
        SKP_FAULT(3);
        *count = static_cast<int32_t>(m_Face->polygons.size());
        return SKP_OK;
    }
    SKP_RESERVED(4)
    SKP_RESERVED(5)
    SKP_RESERVED(6)
    SKP_RESERVED(7)
    SKP_RESERVED(8)
    SKP_RESERVED(9)
    SKP_RESERVED(10)
    int32_t GetPolygonPointCount(int32_t polygon, int32_t* count) override
    {
        if (!count)
            return SKP_E_POINTER;
        SKP_FAULT(11);
        // Polygon numbers start at 1, hence the subtraction below: in a face with three polygons,
        // 1 reads element 0, 3 reads element 2, and both 0 and 4 are refused.
        if (polygon < 1 || polygon > static_cast<int32_t>(m_Face->polygons.size()))
            return SKP_E_INVALIDARG;
        *count = static_cast<int32_t>(m_Face->polygons[polygon - 1].size());
        return SKP_OK;
    }
    SKP_RESERVED(12)
    int32_t GetPoint(int32_t polygon, int32_t corner, ISkpPoint** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(13);
        if (polygon < 1 || polygon > static_cast<int32_t>(m_Face->polygons.size()))
            return SKP_E_INVALIDARG;
        const std::vector<Point3>& points = m_Face->polygons[polygon - 1];
        // The corner can be checked only after the polygon, because its limit is the size of that
        // polygon's own point list.
        if (corner < 1 || corner > static_cast<int32_t>(points.size()))
            return SKP_E_INVALIDARG;
        *out = new Point(points[corner - 1]);
        return SKP_OK;
    }

private:
    ModelPtr m_Model;
    const Face* m_Face;
};

class UVMapper : public TObject<ISkpUVMapper, SkpKindUVMapper>
{
public:
    explicit UVMapper(const double* uv)
    {
        for (int k = 0; k < 8; ++k)
            m_UV[k] = uv[k];
    }
    // Applies two rows of four factors: three weights and an offset for u, then the same for v.
    // With a first row of 0.5, 0, 0, 0.25 and a second of 0, 2, 0, 0, the point (2, 3, 0) gives u
    // = 1.25 and v = 6. As q is 1, dividing by it changes nothing.
    int32_t GetUVQ(double x, double y, double z, double* u, double* v, double* q) override
    {
        if (!u || !v || !q)
            return SKP_E_POINTER;
        SKP_FAULT(3);
        *u = m_UV[0] * x + m_UV[1] * y + m_UV[2] * z + m_UV[3];
        *v = m_UV[4] * x + m_UV[5] * y + m_UV[6] * z + m_UV[7];
        *q = 1.0;
        return SKP_OK;
    }

private:
    double m_UV[8];
};

// Has no methods beyond IUnknown. It serves as the helper argument of GetUVMapper, which tests it
// for null and reads nothing from it.
class UVHelper : public TObject<IUnknown, SkpKindUVHelper>
{
};

class FaceObject : public TObject<ISkpFace, SkpKindFace>
{
public:
    FaceObject(ModelPtr model, const Face* face) : m_Model(std::move(model)), m_Face(face) {}
    // This accessor and the next are not part of the interface; TextureWriter reaches them after
    // casting the interface pointer back to this class.
    const Face* Data() const { return m_Face; }
    const ModelPtr& GetModel() const { return m_Model; }

    SKP_RESERVED(3)
    int32_t GetLoops(ISkpCollection** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(4);
        ModelPtr model = m_Model;
        const Face* face = m_Face;
        *out = new Collection(static_cast<int32_t>(face->loops.size()),
                              [model, face](int32_t i) -> void*
                              { return static_cast<ISkpLoop*>(new Loop(model, &face->loops[i])); });
        return SKP_OK;
    }
    int32_t GetOuterLoop(ISkpLoop** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(5);
        // The first loop in the list is taken as the outer one, so a face without loops has
        // nothing to return.
        if (m_Face->loops.empty())
            return SKP_E_FAIL;
        *out = new Loop(m_Model, &m_Face->loops[0]);
        return SKP_OK;
    }
    SKP_RESERVED(6)
    SKP_RESERVED(7)
    SKP_RESERVED(8)
    SKP_RESERVED(9)
    SKP_RESERVED(10)
    int32_t GetMesh(int32_t flags, ISkpUVMapper* mapper, ISkpPolygonMesh** out) override
    {
        // Flags and mapper are ignored: slots 11 and 17 give the same mesh and differ only in the
        // fault slot they obey.
        return Mesh(11, out);
    }
    int32_t GetBackMaterial(ISkpMaterial** out) override { return Side(12, out, m_Face->back); }
    int32_t GetFrontMaterial(ISkpMaterial** out) override { return Side(13, out, m_Face->front); }
    SKP_RESERVED(14)
    int32_t GetUVMapper(int32_t front, int32_t back, IUnknown* uvHelper, ISkpUVMapper** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(15);
        // The front and back arguments have no influence; the mapper is built from the face's
        // single set of eight factors.
        if (!uvHelper)
            return SKP_E_INVALIDARG;
        *out = new UVMapper(m_Face->uv);
        return SKP_OK;
    }
    SKP_RESERVED(16)
    int32_t GetMeshWithUV(int32_t flags, ISkpUVMapper* mapper, ISkpPolygonMesh** out) override
    {
        return Mesh(17, out);
    }

private:
    int32_t Mesh(int slot, ISkpPolygonMesh** out)
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(slot);
        *out = new PolygonMesh(m_Model, m_Face);
        return SKP_OK;
    }
    int32_t Side(int slot, ISkpMaterial** out, int index)
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(slot);
        *out = NewMaterial(m_Model, index);
        return SKP_OK;
    }
    ModelPtr m_Model;
    const Face* m_Face;
};

class EntitiesObject;

class Definition : public TObject<ISkpComponentDefinition, SkpKindComponentDefinition>
{
public:
    Definition(ModelPtr model, const Entities* body) : m_Model(std::move(model)), m_Body(body) {}

protected:
    int32_t QueryOther(const IID& iid, void** out) override;

private:
    ModelPtr m_Model;
    const Entities* m_Body;
};

class Instance : public TObject<ISkpComponentInstance, SkpKindComponentInstance>
{
public:
    Instance(ModelPtr model, const Placement* placement) : m_Model(std::move(model)), m_P(placement) {}
    // The placement's number selects the body in the model's definition list. Instances with the
    // same number share that body, though each call wraps it in a new Definition object.
    int32_t GetDefinition(ISkpComponentDefinition** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(3);
        *out = new Definition(m_Model, m_Model->definitions[m_P->definition].get());
        return SKP_OK;
    }
    int32_t GetTransform(ISkpTransformation** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(4);
        *out = new Transformation(m_P->matrix);
        return SKP_OK;
    }

protected:
    int32_t QueryOther(const IID& iid, void** out) override
    {
        // IID comes with operator== only, hence the negated comparison.
        if (!(iid == IID_ISkpElement))
            return SKP_E_NOINTERFACE;
        *out = static_cast<ISkpElement*>(new Element(m_Model, m_P->material));
        return SKP_OK;
    }

private:
    ModelPtr m_Model;
    const Placement* m_P;
};

// Unlike an instance, which refers to a shared definition by number, a group reaches its entities
// through the body of its own placement.
class Group : public TObject<ISkpGroup, SkpKindGroup>
{
public:
    Group(ModelPtr model, const Placement* placement) : m_Model(std::move(model)), m_P(placement) {}
    SKP_RESERVED(3)
    SKP_RESERVED(4)
    int32_t GetTransform(ISkpTransformation** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(5);
        *out = new Transformation(m_P->matrix);
        return SKP_OK;
    }

protected:
    int32_t QueryOther(const IID& iid, void** out) override;

private:
    ModelPtr m_Model;
    const Placement* m_P;
};

class EntitiesObject : public TObject<ISkpEntities, SkpKindEntities>
{
public:
    EntitiesObject(ModelPtr model, const Entities* body) : m_Model(std::move(model)), m_Body(body) {}
    SKP_RESERVED(3)
    SKP_RESERVED(4)
    int32_t GetFaces(ISkpCollection** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(5);
        // As in Loop, the lambda takes the model along, so the collection and its faces can
        // outlive this entity list.
        ModelPtr model = m_Model;
        const Entities* body = m_Body;
        *out = new Collection(static_cast<int32_t>(body->faces.size()),
                              [model, body](int32_t i) -> void*
                              { return static_cast<ISkpFace*>(new FaceObject(model, &body->faces[i])); });
        return SKP_OK;
    }
    SKP_RESERVED(6)
    SKP_RESERVED(7)
    SKP_RESERVED(8)
    SKP_RESERVED(9)
    SKP_RESERVED(10)
    int32_t GetGroups(ISkpCollection** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(11);
        ModelPtr model = m_Model;
        const Entities* body = m_Body;
        *out = new Collection(static_cast<int32_t>(body->groups.size()),
                              [model, body](int32_t i) -> void*
                              { return static_cast<ISkpGroup*>(new Group(model, &body->groups[i])); });
        return SKP_OK;
    }
    SKP_RESERVED(12)
    SKP_RESERVED(13)
    SKP_RESERVED(14)
    int32_t GetComponentInstances(ISkpCollection** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(15);
        ModelPtr model = m_Model;
        const Entities* body = m_Body;
        *out = new Collection(
            static_cast<int32_t>(body->instances.size()),
            [model, body](int32_t i) -> void*
            { return static_cast<ISkpComponentInstance*>(new Instance(model, &body->instances[i])); });
        return SKP_OK;
    }

private:
    ModelPtr m_Model;
    const Entities* m_Body;
};

// Defined down here because it needs the complete EntitiesObject, whose inline methods in turn
// need Group and Instance to be complete.
int32_t Definition::QueryOther(const IID& iid, void** out)
{
    if (!(iid == IID_ISkpEntities))
        return SKP_E_NOINTERFACE;
    *out = static_cast<ISkpEntities*>(new EntitiesObject(m_Model, m_Body));
    return SKP_OK;
}

int32_t Group::QueryOther(const IID& iid, void** out)
{
    if (iid == IID_ISkpEntities)
        *out = static_cast<ISkpEntities*>(new EntitiesObject(m_Model, m_P->body.get()));
    else if (iid == IID_ISkpElement)
        *out = static_cast<ISkpElement*>(new Element(m_Model, m_P->material));
    else
        return SKP_E_NOINTERFACE;
    return SKP_OK;
}

class Document : public TObject<ISkpDocument, SkpKindDocument>
{
public:
    explicit Document(ModelPtr model) : m_Model(std::move(model)) {}

protected:
    int32_t QueryOther(const IID& iid, void** out) override
    {
        if (!(iid == IID_ISkpEntities))
            return SKP_E_NOINTERFACE;
        *out = static_cast<ISkpEntities*>(new EntitiesObject(m_Model, m_Model->top.get()));
        return SKP_OK;
    }

private:
    ModelPtr m_Model;
};

// The file-name part of a texture's name: after the last '/', else after the last '\'.
std::wstring Leaf(const std::wstring& name)
{
    // A backslash counts only when there is no slash at all: "tex\wood.jpg" gives "wood.jpg", but
    // "a/b\c.png" gives "b\c.png", which IsImageName later refuses. A name that ends in a slash
    // gives an empty string.
    std::wstring::size_type at = name.rfind(L'/');
    if (at == std::wstring::npos)
        at = name.rfind(L'\\');
    return at == std::wstring::npos ? name : name.substr(at + 1);
}

// Whether a name may become a file: a plain image file name (bmp, dib, gif, jpg, jpeg, png, ppm, tga,
// tif or tiff in any case after a non-empty stem), not hidden, without control characters.
bool IsImageName(const std::wstring& name)
{
    // Refusing a leading dot also rules out "." and "..", and a name such as ".png" that has no
    // stem.
    if (name.empty() || name[0] == L'.')
        return false;
    for (wchar_t c : name)
    {
        // The name is appended to a folder, so a separator inside it would lead to another
        // directory.
        if (c < 0x20 || c == 0x7F || c == L'/' || c == L'\\')
            return false;
    }
    const std::wstring::size_type dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    // Only the part after the last dot decides: "wood.png.txt" yields "txt" and is refused, while
    // "wood.v2.JPG" yields "jpg" after the lowering below.
    std::wstring extension = name.substr(dot + 1);
    for (wchar_t& c : extension)
    {
        // Lowers the ASCII letters by hand, which keeps the result independent of the locale.
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    for (const wchar_t* image :
         {L"bmp", L"dib", L"gif", L"jpg", L"jpeg", L"png", L"ppm", L"tga", L"tif", L"tiff"})
    {
        if (extension == image)
            return true;
    }
    return false;
}

// A 2 x 2 binary PPM in the material's colour, as a new file only: whatever has the name already,
// a file, a link or anything else, stays as it is. A file left incomplete is removed.
bool WriteImage(const std::string& path, uint32_t rgba)
{
    // O_CREAT with O_EXCL makes the existence test and the creation one step, so no other process
    // can put a file there in between. The mode 0644 is further reduced by the process's umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The 11 header bytes give the format, width and height of 2, and a maximum of 255; with four
    // pixels of three bytes the file has 23 bytes. The content is PPM whatever extension the path
    // has.
    std::string bytes = "P6\n2 2\n255\n";
    for (int k = 0; k < 4; ++k)
    {
        // Red sits in the high byte and alpha in the low one, which is dropped: 0x336699FF becomes
        // the bytes 33 66 99.
        bytes.push_back(static_cast<char>(rgba >> 24));
        bytes.push_back(static_cast<char>(rgba >> 16));
        bytes.push_back(static_cast<char>(rgba >> 8));
    }
    // A short write counts as a failure too, because the whole length has to match.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // The close stands first in the condition so that it runs even after a failed write; with the
    // operands swapped the descriptor would leak in that case.
    ok = ::close(fd) == 0 && ok;
    // Removes only a file made by this call, since the open above succeeds for new names alone.
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

class TextureWriter : public TObject<ISkpTextureWriter, SkpKindTextureWriter>
{
public:
    int32_t LoadFace(ISkpFace* face, int32_t side, int32_t* index) override
    {
        if (!face || !index)
            return SKP_E_POINTER;
        SKP_FAULT(3);
        // Only the reader's own faces are known; the face's own material of that side is taken.
        const FaceObject* object = dynamic_cast<FaceObject*>(face);
        // The cast yields null for a face implemented elsewhere, whose model data can't be reached
        // through the interface.
        if (!object)
            return SKP_E_INVALIDARG;
        // Only 1 means the front; every other value selects the back.
        const int material = side == 1 ? object->Data()->front : object->Data()->back;
        *index = -1;
        // A side without material or texture is still a success, reported by the index -1, and
        // registers nothing. The sign test must come first because it guards the list access.
        if (material < 0 || !object->GetModel()->materials[material].hasTexture)
            return SKP_OK;
        const Material& m = object->GetModel()->materials[material];
        // Images are told apart by file name alone: "a/wood.png" and "b/wood.png" share one index,
        // and the image keeps the colour of whichever was loaded first.
        const std::wstring leaf = Leaf(m.texture);
        auto found = m_Index.find(leaf);
        if (found == m_Index.end())
        {
            // The new index is the list's size before the append below, so the order of these two
            // statements matters: the first name gets 0, the next 1, each matching its position in
            // m_Images.
            found = m_Index.emplace(leaf, static_cast<int32_t>(m_Images.size())).first;
            // A material without a colour of its own gets an opaque mid grey.
            m_Images.emplace_back(leaf, m.hasColour ? m.colour : 0x808080FFu);
        }
        *index = found->second;
        return SKP_OK;
    }
    SKP_RESERVED(4)
    SKP_RESERVED(5)
    SKP_RESERVED(6)
    SKP_RESERVED(7)
    SKP_RESERVED(8)
    SKP_RESERVED(9)
    SKP_RESERVED(10)
    int32_t WriteAllTextures(const wchar_t* folder, int32_t flags) override
    {
        if (!folder)
            return SKP_E_POINTER;
        SKP_FAULT(11);
        // One bad image doesn't stop the rest. The result is that of the last failure in
        // registration order, so a refused name followed by a failed write returns SKP_E_FAIL.
        int32_t result = SKP_OK;
        for (const auto& image : m_Images)
        {
            // Only an image name is written: not a name that makes the path a folder, nor one of a
            // document, a script or the model itself.
            if (!IsImageName(image.first))
            {
                result = SKP_E_INVALIDARG;
                continue;
            }
            // Folder and name are joined as they are, so the folder must end with its separator:
            // "out/" and "wood.png" make "out/wood.png". The images stay registered, and a second
            // call for the same folder fails on the files that the first one left there.
            if (!WriteImage(NativePath(folder + image.first), image.second))
                result = SKP_E_FAIL;
        }
        return result;
    }

protected:
    int32_t QueryOther(const IID& iid, void** out) override
    {
        if (!(iid == IID_ISkpUVHelper))
            return SKP_E_NOINTERFACE;
        *out = static_cast<IUnknown*>(new UVHelper);
        return SKP_OK;
    }

private:
    // Maps a file name to its position in m_Images, which holds name and colour in the order of
    // registration; both must grow together.
    std::map<std::wstring, int32_t> m_Index;
    std::vector<std::pair<std::wstring, uint32_t>> m_Images;
};

// Every query for the texture writer makes a new one with an empty list, so the caller has to use
// the same writer for loading faces and for writing them.
class TextureHost : public TObject<IUnknown, SkpKindTextureHost>
{
protected:
    int32_t QueryOther(const IID& iid, void** out) override
    {
        if (!(iid == IID_ISkpTextureWriter))
            return SKP_E_NOINTERFACE;
        *out = static_cast<ISkpTextureWriter*>(new TextureWriter);
        return SKP_OK;
    }
};

class FileReader : public TObject<ISkpFileReader, SkpKindFileReader>
{
public:
    int32_t OpenFile(BSTR path, ISkpDocument** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(3);
        if (!path)
            return SKP_E_INVALIDARG;
        // The loader's message ends here: the caller learns only SKP_E_FAIL. The path string is
        // not freed and remains the caller's.
        std::string error;
        ModelPtr model = LoadModelFile(path, error);
        if (!model)
            return SKP_E_FAIL;
        *out = new Document(model);
        return SKP_OK;
    }
};

class Application : public TObject<ISkpApplication, SkpKindApplication>
{
public:
    SKP_RESERVED(3)
    SKP_RESERVED(4)
    SKP_RESERVED(5)
    SKP_RESERVED(6)
    SKP_RESERVED(7)
    SKP_RESERVED(8)
    int32_t GetTextureWriterHost(IUnknown** out) override
    {
        if (!out)
            return SKP_E_POINTER;
        *out = nullptr;
        SKP_FAULT(9);
        *out = new TextureHost;
        return SKP_OK;
    }

protected:
    int32_t QueryOther(const IID& iid, void** out) override
    {
        if (!(iid == IID_ISkpFileReader))
            return SKP_E_NOINTERFACE;
        *out = static_cast<ISkpFileReader*>(new FileReader);
        return SKP_OK;
    }
};

} // namespace

} // namespace SkpReader

// The C linkage gives the symbol an unmangled name that a dynamic lookup can find. Each call makes
// a separate application object, which the caller must release; no fault slot governs this
// function.
extern "C" SKP_EXPORT int32_t GetSketchUpSkpApplication(SkpReader::ISkpApplication** out)
{
    if (!out)
        return SkpReader::SKP_E_POINTER;
    *out = new SkpReader::Application;
    return SkpReader::SKP_OK;
}

extern "C" SKP_EXPORT void SkpTestSetFault(int32_t kind, int32_t slot, int32_t mode)
{
    using namespace SkpReader;
    // Kind 0 has this one use. With any other mode it falls through to the range check, which
    // ignores it. To clear a single fault, pass its kind and slot with SkpFaultNone.
    if (kind == 0 && mode == SkpFaultNone)
    {
        for (auto& row : g_Faults)
            for (int32_t& cell : row)
                cell = SkpFaultNone;
        return;
    }
    // Keeps the write inside the table; a call out of range is dropped silently. The mode itself
    // is stored unchecked.
    if (kind < 1 || kind > SkpKindUVHelper || slot < 0 || slot >= kSlotCount)
        return;
    g_Faults[kind][slot] = mode;
}

// Counts objects of all kinds, so a test can compare the number before and after a run to find a
// missing Release.
extern "C" SKP_EXPORT int32_t SkpTestLiveObjects()
{
    return SkpReader::g_Live.load();
}
