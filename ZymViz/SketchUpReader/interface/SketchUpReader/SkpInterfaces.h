// SkpInterfaces: the binary interface of the model reader library libSketchUpReader.so: its entry
// point, interface ids, COM-style abstract classes with fixed slots, and BSTR helpers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

// Every method returns an int32 result: 0 success, negative failure. Out interfaces carry one
// reference for the caller. Slots are the positions in the virtual table (no virtual destructor:
// objects die through Release); placeholder methods keep the used methods on their slots and
// always fail.
namespace SkpReader
{

typedef wchar_t* BSTR;

const int32_t SKP_OK = 0;
const int32_t SKP_E_FAIL = static_cast<int32_t>(0x80004005u);
const int32_t SKP_E_NOINTERFACE = static_cast<int32_t>(0x80004002u);
const int32_t SKP_E_POINTER = static_cast<int32_t>(0x80004003u);
const int32_t SKP_E_INVALIDARG = static_cast<int32_t>(0x80070057u);
const int32_t SKP_E_NOTIMPL = static_cast<int32_t>(0x80004001u);

inline bool Failed(int32_t result)
{
    return result < 0;
}

// A 16-byte interface id, laid out as the usual GUID structure.
struct IID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

inline bool operator==(const IID& a, const IID& b)
{
    return std::memcmp(&a, &b, sizeof(IID)) == 0;
}

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// Application object -> file reader.
const IID IID_ISkpFileReader = {0xD9B338BF, 0x6B14, 0x4813, {0xAB, 0x17, 0xDA, 0x7E, 0x7C, 0x64, 0xCA, 0xB5}};
// Document, component definition or group -> entity list.
const IID IID_ISkpEntities = {0x16BB046B, 0x9742, 0x4670, {0x81, 0xC0, 0x77, 0xC0, 0x80, 0x4E, 0x29, 0x31}};
// Component instance or group -> element.
const IID IID_ISkpElement = {0x85195406, 0x7341, 0x443C, {0xAF, 0xCD, 0x39, 0x5E, 0xF3, 0x09, 0x54, 0xF6}};
// Application slot-9 object -> texture writer.
const IID IID_ISkpTextureWriter = {
    0x5470F0F3, 0x7883, 0x4EF2, {0x88, 0x1F, 0x9C, 0xA1, 0xDA, 0x8D, 0xD0, 0xE8}};
// Texture writer -> UV interface handed to face slot 15.
const IID IID_ISkpUVHelper = {0xB1808685, 0xCEF0, 0x42E2, {0xAA, 0x0F, 0x8F, 0x95, 0x70, 0xC6, 0xF0, 0x9D}};

// A BSTR here is a NUL-terminated wchar_t string from the C heap; both sides of the interface use
// these two helpers so that whoever frees it uses the allocator that made it.
inline BSTR SysAllocString(const wchar_t* text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::wcslen(text);
    BSTR copy = static_cast<BSTR>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, length + 1);
    return copy;
}

inline void SysFreeString(BSTR text)
{
    std::free(text);
}

// Slots 0 to 2 of every interface.
class IUnknown
{
public:
    virtual int32_t QueryInterface(const IID& iid, void** out) = 0; // 0
    virtual uint32_t AddRef() = 0;                                  // 1
    virtual uint32_t Release() = 0;                                 // 2

protected:
    ~IUnknown() {}
};

class ISkpDocument;
class ISkpCollection;
class ISkpTransformation;
class ISkpMaterial;
class ISkpTexture;
class ISkpLoop;
class ISkpPoint;
class ISkpPolygonMesh;
class ISkpUVMapper;
class ISkpComponentDefinition;
class ISkpFace;

class ISkpApplication : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t Reserved4() = 0;
    virtual int32_t Reserved5() = 0;
    virtual int32_t Reserved6() = 0;
    virtual int32_t Reserved7() = 0;
    virtual int32_t Reserved8() = 0;
    // 9: an object that gives the texture writer through QueryInterface.
    virtual int32_t GetTextureWriterHost(IUnknown** out) = 0;
};

class ISkpFileReader : public IUnknown
{
public:
    // 3: opens a model file; the document, null when the file did not load.
    virtual int32_t OpenFile(BSTR path, ISkpDocument** out) = 0;
};

// Gives its entity list through QueryInterface only.
class ISkpDocument : public IUnknown
{
};

class ISkpComponentDefinition : public IUnknown
{
};

class ISkpEntities : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t Reserved4() = 0;
    virtual int32_t GetFaces(ISkpCollection** out) = 0; // 5
    virtual int32_t Reserved6() = 0;
    virtual int32_t Reserved7() = 0;
    virtual int32_t Reserved8() = 0;
    virtual int32_t Reserved9() = 0;
    virtual int32_t Reserved10() = 0;
    virtual int32_t GetGroups(ISkpCollection** out) = 0; // 11
    virtual int32_t Reserved12() = 0;
    virtual int32_t Reserved13() = 0;
    virtual int32_t Reserved14() = 0;
    virtual int32_t GetComponentInstances(ISkpCollection** out) = 0; // 15
};

// Items come as the interface of the collection's kind (faces, groups, instances, loops,
// vertices), with a reference each.
class ISkpCollection : public IUnknown
{
public:
    virtual int32_t GetCount(int32_t* count) = 0;           // 3
    virtual int32_t GetItem(int32_t index, void** out) = 0; // 4
};

class ISkpComponentInstance : public IUnknown
{
public:
    virtual int32_t GetDefinition(ISkpComponentDefinition** out) = 0; // 3
    virtual int32_t GetTransform(ISkpTransformation** out) = 0;       // 4
};

class ISkpGroup : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t Reserved4() = 0;
    virtual int32_t GetTransform(ISkpTransformation** out) = 0; // 5
};

class ISkpElement : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t Reserved4() = 0;
    virtual int32_t HasMaterial(int32_t* flag) = 0;      // 5
    virtual int32_t GetMaterial(ISkpMaterial** out) = 0; // 6
};

class ISkpTransformation : public IUnknown
{
public:
    virtual int32_t GetData(double* values16) = 0; // 3
};

class ISkpFace : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t GetLoops(ISkpCollection** out) = 0; // 4
    virtual int32_t GetOuterLoop(ISkpLoop** out) = 0;   // 5
    virtual int32_t Reserved6() = 0;
    virtual int32_t Reserved7() = 0;
    virtual int32_t Reserved8() = 0;
    virtual int32_t Reserved9() = 0;
    virtual int32_t Reserved10() = 0;
    virtual int32_t GetMesh(int32_t flags, ISkpUVMapper* mapper, ISkpPolygonMesh** out) = 0; // 11
    virtual int32_t GetBackMaterial(ISkpMaterial** out) = 0;                                 // 12
    virtual int32_t GetFrontMaterial(ISkpMaterial** out) = 0;                                // 13
    virtual int32_t Reserved14() = 0;
    // 15: the mapper of the face's texture coordinates.
    virtual int32_t GetUVMapper(int32_t front, int32_t back, IUnknown* uvHelper, ISkpUVMapper** out) = 0;
    virtual int32_t Reserved16() = 0;
    virtual int32_t GetMeshWithUV(int32_t flags, ISkpUVMapper* mapper, ISkpPolygonMesh** out) = 0; // 17
};

class ISkpLoop : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t Reserved4() = 0;
    virtual int32_t GetVertices(ISkpCollection** out) = 0; // 5
};

class ISkpVertex : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t GetPosition(ISkpPoint** out) = 0; // 4
};

class ISkpPoint : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t GetX(double* x) = 0; // 4
    virtual int32_t GetY(double* y) = 0; // 5
    virtual int32_t GetZ(double* z) = 0; // 6
};

// Polygons and corners are numbered from 1.
class ISkpPolygonMesh : public IUnknown
{
public:
    virtual int32_t GetPolygonCount(int32_t* count) = 0; // 3
    virtual int32_t Reserved4() = 0;
    virtual int32_t Reserved5() = 0;
    virtual int32_t Reserved6() = 0;
    virtual int32_t Reserved7() = 0;
    virtual int32_t Reserved8() = 0;
    virtual int32_t Reserved9() = 0;
    virtual int32_t Reserved10() = 0;
    virtual int32_t GetPolygonPointCount(int32_t polygon, int32_t* count) = 0; // 11
    virtual int32_t Reserved12() = 0;
    virtual int32_t GetPoint(int32_t polygon, int32_t corner, ISkpPoint** out) = 0; // 13
};

class ISkpUVMapper : public IUnknown
{
public:
    virtual int32_t GetUVQ(double x, double y, double z, double* u, double* v, double* q) = 0; // 3
};

class ISkpMaterial : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    virtual int32_t HasColor(int32_t* flag) = 0;       // 4
    virtual int32_t HasTexture(int32_t* flag) = 0;     // 5
    virtual int32_t GetColor(uint32_t* rgba) = 0;      // 6: red in the high byte, alpha low
    virtual int32_t GetTexture(ISkpTexture** out) = 0; // 7
    virtual int32_t GetOpacity(double* opacity) = 0;   // 8
    virtual int32_t HasOpacity(int32_t* flag) = 0;     // 9
};

class ISkpTexture : public IUnknown
{
public:
    virtual int32_t Reserved3() = 0;
    // 4: the texture's file name as the model stores it; the caller frees it with SysFreeString.
    virtual int32_t GetFileName(BSTR* out) = 0;
};

class ISkpTextureWriter : public IUnknown
{
public:
    // 3: registers the face's front (side 1) or back (side 0) texture; the out value is its index.
    virtual int32_t LoadFace(ISkpFace* face, int32_t side, int32_t* index) = 0;
    virtual int32_t Reserved4() = 0;
    virtual int32_t Reserved5() = 0;
    virtual int32_t Reserved6() = 0;
    virtual int32_t Reserved7() = 0;
    virtual int32_t Reserved8() = 0;
    virtual int32_t Reserved9() = 0;
    virtual int32_t Reserved10() = 0;
    // 11: writes one image per registered texture into the folder (a NUL-terminated string).
    virtual int32_t WriteAllTextures(const wchar_t* folder, int32_t flags) = 0;
};

} // namespace SkpReader

// The kinds of object a test hook names.
enum SkpObjectKind
{
    SkpKindApplication = 1,
    SkpKindFileReader,
    SkpKindDocument,
    SkpKindEntities,
    SkpKindCollection,
    SkpKindComponentInstance,
    SkpKindComponentDefinition,
    SkpKindGroup,
    SkpKindElement,
    SkpKindTransformation,
    SkpKindFace,
    SkpKindLoop,
    SkpKindVertex,
    SkpKindPoint,
    SkpKindPolygonMesh,
    SkpKindUVMapper,
    SkpKindMaterial,
    SkpKindTexture,
    SkpKindTextureHost,
    SkpKindTextureWriter,
    SkpKindUVHelper
};

// What a test hook makes the chosen call do.
enum SkpFaultMode
{
    SkpFaultNone = 0,
    SkpFaultFail = 1,   // returns SKP_E_FAIL and writes nothing
    SkpFaultNullOut = 2 // returns SKP_OK with a null out interface
};

extern "C"
{
    // The entry point: fills *out with a new application object (one reference).
    int32_t GetSketchUpSkpApplication(SkpReader::ISkpApplication** out);
    typedef int32_t (*GetSketchUpSkpApplicationFn)(SkpReader::ISkpApplication** out);

    // Test hooks. From now on, the call of the given kind and slot (slot 0 is QueryInterface)
    // behaves as the mode says; SkpFaultNone with kind 0 clears every fault.
    void SkpTestSetFault(int32_t kind, int32_t slot, int32_t mode);
    // The number of reader objects alive in the process.
    int32_t SkpTestLiveObjects();
}
