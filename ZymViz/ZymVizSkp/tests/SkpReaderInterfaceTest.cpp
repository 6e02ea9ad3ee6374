// Tests of the reader library's binary interface: each used method answers on its fixed slot.
#include "SkpTestUtil.h"

#include <AApplicationSkp.h>

#include <gtest/gtest.h>

namespace
{

using namespace SkpReader;
using namespace ZymSkpTest;

// Calls virtual-table slot `slot` of the object as a plain function with the object first, the
// way a caller built against the table does.
template <class... A> int32_t CallSlot(void* object, int slot, A... args)
{
    // The function type is built from the arguments as passed, so their widths must match the
    // method's own: indices are given as int32_t and interface ids by address.
    typedef int32_t (*Fn)(void*, A...);
    // The object's first word points to its table. Slots 0 to 2 belong to IUnknown, so an
    // interface's own methods start at slot 3.
    Fn fn = reinterpret_cast<Fn>((*reinterpret_cast<void***>(object))[slot]);
    return fn(object, args...);
}

// Takes the out pointer of a slot call.
template <class... A> void* OutOf(void* object, int slot, A... args)
{
    void* out = nullptr;
    // The out pointer goes last, after the other arguments. A failed call is recorded with its
    // slot but does not stop the test, and the caller then gets whatever the call left in the
    // pointer, null if it wrote nothing.
    EXPECT_EQ(CallSlot(object, slot, args..., &out), SKP_OK) << "slot " << slot;
    return out;
}

void Release(void* object)
{
    if (object)
        static_cast<IUnknown*>(object)->Release();
}

TEST(SkpReaderInterface, EveryUsedMethodAnswersOnItsSlot)
{
    ZymTest::TempFolder folder;
    // The model gives each call a value of its own to find: the instance moves by 7 in x, the
    // group by 8 in y, and the nine corner coordinates all differ, so a swapped slot shows up as a
    // wrong number.
    const std::wstring path =
        WriteModel(folder, "ZYMSKP 1\n"
                           "material red colour FF000080 opacity 0.25 texture C:\\t/w.png\n"
                           "definition box\n"
                           "face front red uv 2 0 0 1 0 3 0 0\n"
                           "loop 1 2 3 4 5 6 7 8 9\n"
                           "end\n"
                           "end\n"
                           "instance box " +
                               Move(7, 0, 0) +
                               " material red\n"
                               "group " +
                               Move(0, 8, 0) +
                               "\n"
                               "end\n");
    LoadPlugin();
    ISkpApplication* app = ZymCore::AApplicationSkp::Instance().GetApplication();
    ASSERT_NE(app, nullptr);
    // Counted after the library is loaded and before the first object is asked for, so the
    // comparison at the end covers just the references taken here.
    const int live = LiveObjects();

    void* reader = nullptr;
    ASSERT_EQ(CallSlot(app, 0, &IID_ISkpFileReader, &reader), SKP_OK);
    BSTR name = SysAllocString(path.c_str());
    void* document = OutOf(reader, 3, name);
    // The caller owns the string it passes in and frees it as soon as the call is back, before an
    // assertion can leave the test.
    SysFreeString(name);
    ASSERT_NE(document, nullptr);
    void* top = nullptr;
    ASSERT_EQ(CallSlot(document, 0, &IID_ISkpEntities, &top), SKP_OK);

    void* instances = OutOf(top, 15);
    int32_t count = -1;
    EXPECT_EQ(CallSlot(instances, 3, &count), SKP_OK);
    EXPECT_EQ(count, 1);
    void* instance = OutOf(instances, 4, int32_t(0));
    void* transform = OutOf(instance, 4);
    double m[16] = {};
    EXPECT_EQ(CallSlot(transform, 3, m), SKP_OK);
    EXPECT_EQ(m[12], 7.0);
    void* element = nullptr;
    // The material and the flag of slot 5 are reached through the element interface, so the
    // instance is asked for that first.
    EXPECT_EQ(CallSlot(instance, 0, &IID_ISkpElement, &element), SKP_OK);
    int32_t flag = 0;
    EXPECT_EQ(CallSlot(element, 5, &flag), SKP_OK);
    EXPECT_EQ(flag, 1);
    void* material = OutOf(element, 6);
    uint32_t colour = 0;
    double opacity = 0.0;
    EXPECT_EQ(CallSlot(material, 6, &colour), SKP_OK);
    EXPECT_EQ(colour, 0xFF000080u);
    EXPECT_EQ(CallSlot(material, 8, &opacity), SKP_OK);
    EXPECT_EQ(opacity, 0.25);
    for (int slot : {4, 5, 9})
    {
        // Cleared before each call, so a slot that answers SKP_OK without writing its result fails
        // the check.
        flag = 0;
        EXPECT_EQ(CallSlot(material, slot, &flag), SKP_OK);
        EXPECT_EQ(flag, 1) << "material slot " << slot;
    }
    void* texture = OutOf(material, 7);
    BSTR file = nullptr;
    EXPECT_EQ(CallSlot(texture, 4, &file), SKP_OK);
    ASSERT_NE(file, nullptr);
    // The reader hands out the texture path as the model spells it, with both kinds of separator.
    // The returned string belongs to the caller.
    EXPECT_EQ(std::wstring(file), L"C:\\t/w.png");
    SysFreeString(file);

    void* definition = OutOf(instance, 3);
    void* body = nullptr;
    EXPECT_EQ(CallSlot(definition, 0, &IID_ISkpEntities, &body), SKP_OK);
    void* faces = OutOf(body, 5);
    void* face = OutOf(faces, 4, int32_t(0));
    void* front = OutOf(face, 13);
    EXPECT_NE(front, nullptr);
    // The model names a front material only. Slot 12 still succeeds and reports the missing
    // material as null.
    EXPECT_EQ(OutOf(face, 12), nullptr);
    void* loops = OutOf(face, 4);
    EXPECT_EQ(CallSlot(loops, 3, &count), SKP_OK);
    EXPECT_EQ(count, 1);
    void* loop = OutOf(face, 5);
    void* vertices = OutOf(loop, 5);
    // Collections count from 0, so item 2 is the third corner, (7, 8, 9).
    void* vertex = OutOf(vertices, 4, int32_t(2));
    void* point = OutOf(vertex, 4);
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(CallSlot(point, 4, &x), SKP_OK);
    EXPECT_EQ(CallSlot(point, 5, &y), SKP_OK);
    EXPECT_EQ(CallSlot(point, 6, &z), SKP_OK);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
    EXPECT_EQ(z, 9.0);

    void* host = OutOf(app, 9);
    void* writer = nullptr;
    EXPECT_EQ(CallSlot(host, 0, &IID_ISkpTextureWriter, &writer), SKP_OK);
    void* helper = nullptr;
    EXPECT_EQ(CallSlot(writer, 0, &IID_ISkpUVHelper, &helper), SKP_OK);
    void* mapper = OutOf(face, 15, int32_t(1), int32_t(0), helper);
    double u = 0, v = 0, q = 0;
    // The face's uv line holds two rows of four factors for x, y, z and 1. At (1, 2, 3) that gives
    // u = 2 * 1 + 1 = 3 and v = 3 * 2 = 6.
    EXPECT_EQ(CallSlot(mapper, 3, 1.0, 2.0, 3.0, &u, &v, &q), SKP_OK);
    EXPECT_EQ(u, 3.0);
    EXPECT_EQ(v, 6.0);
    // Both slots return a mesh of the face, and slot 17 also takes the mapper. The same checks run
    // on each.
    for (int slot : {11, 17})
    {
        void* mesh = OutOf(face, slot, int32_t(slot == 17 ? 3 : 0), slot == 17 ? mapper : nullptr);
        EXPECT_EQ(CallSlot(mesh, 3, &count), SKP_OK);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(CallSlot(mesh, 11, int32_t(1), &count), SKP_OK);
        EXPECT_EQ(count, 3);
        // Unlike collections, a mesh counts polygons and corners from 1: corner 2 of polygon 1 is
        // (4, 5, 6), hence x = 4.
        void* corner = OutOf(mesh, 13, int32_t(1), int32_t(2));
        EXPECT_EQ(CallSlot(corner, 4, &x), SKP_OK);
        EXPECT_EQ(x, 4.0);
        Release(corner);
        Release(mesh);
    }
    int32_t index = -1;
    EXPECT_EQ(CallSlot(writer, 3, face, int32_t(1), &index), SKP_OK);
    EXPECT_EQ(index, 0);
    const std::wstring out = folder.WFile("");
    // The texture is written under the last part of its path, so "C:\\t/w.png" becomes "w.png" in
    // the target folder.
    EXPECT_EQ(CallSlot(writer, 11, out.c_str(), int32_t(0)), SKP_OK);
    EXPECT_TRUE(folder.Names().count("w.png"));

    void* groups = OutOf(top, 11);
    void* group = OutOf(groups, 4, int32_t(0));
    void* groupTransform = OutOf(group, 5);
    EXPECT_EQ(CallSlot(groupTransform, 3, m), SKP_OK);
    EXPECT_EQ(m[13], 8.0);

    // Every object obtained above carries a reference to give back. The corners and meshes were
    // released inside their loop, so they are not listed again.
    for (void* object :
         {groupTransform, group,   groups,    mapper,   helper,    writer, host,     point,      vertex,
          vertices,       loop,    loops,     front,    face,      faces,  body,     definition, texture,
          material,       element, transform, instance, instances, top,    document, reader})
        Release(object);
    EXPECT_EQ(LiveObjects(), live);
}

TEST(SkpReaderInterface, TheTestHooksFailOrEmptyTheChosenCall)
{
    LoadPlugin();
    ISkpApplication* app = ZymCore::AApplicationSkp::Instance().GetApplication();
    ASSERT_NE(app, nullptr);
    // Starts as a non-null value that must not be used as an object, to show that a failing call
    // also sets its out pointer to null.
    IUnknown* host = reinterpret_cast<IUnknown*>(1);
    SetFault(SkpKindApplication, 9, SkpFaultFail);
    EXPECT_EQ(app->GetTextureWriterHost(&host), SKP_E_FAIL);
    EXPECT_EQ(host, nullptr);
    // The second mode reports success with a null result, a case that a caller checking only the
    // return code would miss.
    SetFault(SkpKindApplication, 9, SkpFaultNullOut);
    EXPECT_EQ(app->GetTextureWriterHost(&host), SKP_OK);
    EXPECT_EQ(host, nullptr);
    // The fault is kept in the library between calls, so it is cleared before the normal call and
    // for the tests that follow.
    ClearFaults();
    EXPECT_EQ(app->GetTextureWriterHost(&host), SKP_OK);
    ASSERT_NE(host, nullptr);
    host->Release();
}

} // namespace
