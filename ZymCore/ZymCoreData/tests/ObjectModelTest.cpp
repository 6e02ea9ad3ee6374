// Object ids, class ids, the class factory with its registrar, and the shared-object registry.
#include "DataTestUtil.h"

#include <ZymCoreData/AClassFactory.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreData/AObjectId.h>
#include <ZymCoreData/TObjectCreator.h>
#include <ZymCoreService/TObjectPtrManager.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <set>

using namespace ZymCore;
using namespace ZymTest;

// Checks how objects are identified, created by name and kept in registries. Ids come first, then
// the generic factory on a small shape hierarchy, then the process-wide AClassFactory, which the
// tests reach directly and through AObject::CreateObject. Because that factory is shared, a class
// filed by another library or a plug-in can be made here; PeerFactoryAddress hands back an address
// through its parameter to prove that both sides use one instance. The last test covers
// TObjectPtrManager, which files shared objects by name.
extern "C" void PeerFactoryAddress(const void** address);

TEST(ObjectId, DefaultIsInvalidAndIncrementAddsOne)
{
    EXPECT_TRUE(AObjectId() == AObjectId::InvalidObjectId);
    // The invalid id is -1, the same number that stands for it in the XML text.
    EXPECT_EQ(static_cast<long>(AObjectId()), -1);
    AObjectId id(5);
    // The increment comes first, so the value converted is already the new one: 5 becomes 6.
    EXPECT_EQ(static_cast<long>(++id), 6);
    EXPECT_TRUE(AObjectId(2) < AObjectId(3));
    EXPECT_TRUE(AObjectId(3) > AObjectId(2));
}

TEST(ClassId, ComparesNamesOrdinallyAndIgnoresTheSuperClass)
{
    AClassId upper(L"Box"), lower(L"box");
    // Ordinal order goes by character code, and B (66) comes before b (98). A dictionary order
    // could rank them differently.
    EXPECT_TRUE(upper < lower);
    EXPECT_FALSE(lower < upper);
    EXPECT_TRUE(upper != lower);

    AClassId base(L"Base");
    AClassId withSuper(L"Box");
    // The id hands back this very address later, so base has to stay alive as long as withSuper is
    // asked for it.
    withSuper.SetSupperClassId(&base);
    EXPECT_EQ(withSuper.GetSupperClassId(), &base);
    EXPECT_EQ(upper.GetSupperClassId(), nullptr);
    // One id has a super class and the other has none, yet they are equal because their names are.
    EXPECT_TRUE(upper == withSuper);
}

namespace
{

// The static and the run-time class id of a class: equal, named `name`, and two objects.
template <class T>::testing::AssertionResult HasItsOwnTwoClassIds(const T& object, const std::wstring& name)
{
    // Both ids are held by reference so that their addresses can be compared further down. T is
    // the static type of the argument, which makes this call the static id, while the next one
    // goes through the object.
    const AClassId& id = T::GetClassId();
    const AClassId& runtime = object.GetRuntimeClassId();
    if (id.GetName() != name || !(id == runtime))
        return ::testing::AssertionFailure()
               << AStringUtil::W2Utf8(id.GetName()) << " and " << AStringUtil::W2Utf8(runtime.GetName());
    if (&id == &runtime)
        return ::testing::AssertionFailure() << "one object serves as both class ids";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ClassId, StaticAndRuntimeIdsAreEqualButDistinctAndFollowTheDynamicClass)
{
    ATestLeaf leaf;
    // Seen through the base class, the run-time id still has to name the leaf.
    const AObject& asObject = leaf;
    EXPECT_TRUE(HasItsOwnTwoClassIds(leaf, L"ATestLeaf"));
    EXPECT_EQ(asObject.GetRuntimeClassId().GetName(), L"ATestLeaf");
    EXPECT_EQ(DataTypeName(asObject), L"ATestLeaf");
    EXPECT_EQ(AObject::GetClassId().GetName(), L"AObject");

    // Every form of the class declaration keeps the two ids apart.
    EXPECT_TRUE(HasItsOwnTwoClassIds(AParameterItem(), L"AParameterItem"));
    EXPECT_TRUE(HasItsOwnTwoClassIds(AdParamDef(), L"AdParamDef"));
    EXPECT_TRUE(HasItsOwnTwoClassIds(AParameterItemSet(), L"AParameterItemSet"));
    EXPECT_TRUE(HasItsOwnTwoClassIds(ATestUnrelated(), L"ATestUnrelated"));
    // The id string need not match the C++ name: DoubleValue is filed as ANumeric3.
    EXPECT_TRUE(HasItsOwnTwoClassIds(DoubleValue(), L"ANumeric3"));
    EXPECT_EQ(AValue::GetClassId().GetName(), L"AValue");
}

namespace
{

struct Shape
{
    virtual ~Shape() {}
    virtual int Corners() const = 0;
};
struct Triangle : Shape
{
    int Corners() const override { return 3; }
};
struct Square : Shape
{
    int Corners() const override { return 4; }
};

} // namespace

TEST(ObjectFactory, FirstCreatorOfAKeyStaysAndAbsentKeysGiveNull)
{
    TObjectFactory<std::wstring, TObjectCreatorBase<Shape>> factory;
    EXPECT_TRUE(factory.RegisterObject(
        L"Shape", std::make_shared<TObjectCreator<Triangle, TObjectCreatorBase<Shape>>>()));
    // The key is taken, so the call returns false and the Square creator is dropped; the three
    // corners below prove that Triangle is still in force.
    EXPECT_FALSE(factory.RegisterObject(
        L"Shape", std::make_shared<TObjectCreator<Square, TObjectCreatorBase<Shape>>>()));
    // The factory returns a plain pointer that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<Shape> made(factory.CreateObject(L"Shape"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Corners(), 3);
    EXPECT_EQ(factory.CreateObject(L""), nullptr);
    // Keys are compared exactly, so a different case is a different key.
    EXPECT_EQ(factory.CreateObject(L"shape"), nullptr);

    // The copy has its own table of creators: emptying the original afterwards does not stop the
    // copy from making the shape.
    TObjectFactory<std::wstring, TObjectCreatorBase<Shape>> copy(factory);
    EXPECT_TRUE(factory.UnRegisterObject(L"Shape"));
    EXPECT_FALSE(factory.UnRegisterObject(L"Shape"));
    EXPECT_EQ(factory.begin(), factory.end());
    std::unique_ptr<Shape> fromCopy(copy.CreateObject(L"Shape"));
    EXPECT_TRUE(fromCopy);
}

TEST(ClassFactory, RegistrarFilesClassesUnderTheirClassIdString)
{
    std::unique_ptr<AObject> leaf(AObject::CreateObject(L"ATestLeaf"));
    ASSERT_TRUE(leaf);
    // Tests the real class of the object, as the pointer returned is only an AObject.
    EXPECT_TRUE(dynamic_cast<ATestLeaf*>(leaf.get()));
    EXPECT_EQ(AObject::CreateObject(L"ATestMissing"), nullptr);
    EXPECT_EQ(AObject::CreateObject(L""), nullptr);

    // A second class under a taken string is refused; the first stays in force.
    EXPECT_FALSE(TSingleton<AClassFactory>::Instance().RegisterObject(
        L"ATestLeaf", std::make_shared<TObjectCreator<ATestChild>>()));
    std::unique_ptr<AObject> again(AObject::CreateObject(L"ATestLeaf"));
    EXPECT_EQ(DataTypeName(*again), L"ATestLeaf");
}

// Whatever is filed (this library's classes, the test classes, the peer library's and the plug-in's
// when loaded) is made under its name and reads back what it writes.
TEST(ClassFactory, EveryFiledClassIsMadeUnderItsNameAndRoundTripsToTheSameText)
{
    std::vector<std::wstring> names;
    for (const auto& entry : TSingleton<AClassFactory>::Instance())
        names.push_back(entry.first);
    // A sample of names that have to be present. Without it, an empty factory would let the loop
    // over all names pass with nothing checked.
    for (const wchar_t* expected : {L"AParameterItem", L"AScriptContent", L"ANumeric1", L"ConnectPort",
                                    L"ATestRecord", L"ATestUnrelated", L"APeerObject"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end())
            << AStringUtil::W2Utf8(expected);
    // Read only in place, never made by name.
    for (const wchar_t* unfiled :
         {L"AObject", L"AValue", L"AdParamDef", L"AParameterItemSet", L"AVector3ArrValue"})
        EXPECT_EQ(std::find(names.begin(), names.end(), unfiled), names.end())
            << AStringUtil::W2Utf8(unfiled);

    // A new item has no value and a new record no child: writing one asserts on the empty pointer and
    // leaves its element out, once per writing.
    const std::set<std::wstring> emptyPointerWhenNew{L"AParameterItem", L"ATestRecord"};
    for (const std::wstring& name : names)
    {
        SCOPED_TRACE(AStringUtil::W2Utf8(name));
        std::unique_ptr<AObject> made(AObject::CreateObject(name));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetRuntimeClassId().GetName(), name);
        // A new capture for every class, so that messages from one class are not counted for the
        // next.
        LogCapture log;
        // AObject is named explicitly because the static type here is the base; the object's own
        // class must still supply its members.
        EXPECT_TRUE(RoundTripsToSameText<AObject>(*made));
        if (emptyPointerWhenNew.count(name))
            EXPECT_TRUE(LoggedExactly(log, {"Serialize meets NULL pointer", "Serialize meets NULL pointer"}));
        else
            EXPECT_TRUE(LoggedExactly(log, {}));
    }
}

TEST(ClassFactory, ClassesFiledByAnotherLibraryAndAPluginAreMadeHere)
{
    const void* peerFactory = nullptr;
    PeerFactoryAddress(&peerFactory);
    // Equal addresses mean one factory for both libraries. With one copy per library, a class
    // filed over there could not be found from here.
    EXPECT_EQ(peerFactory, &TSingleton<AClassFactory>::Instance());

    std::unique_ptr<AObject> peer(AObject::CreateObject(L"APeerObject"));
    ASSERT_TRUE(peer);
    EXPECT_EQ(DataTypeName(*peer), L"APeerObject");

    const std::string path = AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/libZymDataTestPlugin.so";
    // RTLD_NOW resolves all symbols at once, so a missing one fails here and not at a later call.
    // RTLD_LOCAL keeps the plug-in's symbols from resolving references in libraries loaded
    // afterwards, yet the factory still has to be the shared one.
    void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(plugin) << ::dlerror();
    // dlsym returns an untyped pointer, so the cast has to match the exported function's signature
    // exactly; nothing checks it.
    auto pluginFactoryAddress =
        reinterpret_cast<void (*)(const void**)>(::dlsym(plugin, "PluginFactoryAddress"));
    ASSERT_TRUE(pluginFactoryAddress);
    const void* pluginFactory = nullptr;
    pluginFactoryAddress(&pluginFactory);
    EXPECT_EQ(pluginFactory, &TSingleton<AClassFactory>::Instance());
    // Comes after dlopen, which runs the library's static initialisers before it returns. This
    // test makes no registration call of its own.
    std::unique_ptr<AObject> fromPlugin(AObject::CreateObject(L"APluginObject"));
    ASSERT_TRUE(fromPlugin);
    EXPECT_EQ(DataTypeName(*fromPlugin), L"APluginObject");

    // The plug-in's object reads and writes itself through this library's streams.
    const std::string text =
        "<?xml Version=\"1.0\" encoding=\"utf-8\"?><Root><Object type=\"APluginObject\"><AObject/>"
        "<APluginObject><m_Label type=\"AString\">read here</m_Label></APluginObject></Object></Root>";
    ASSERT_TRUE(ReadObjectForm(text, *fromPlugin));
    // Writing has to give back the same text, which also shows that the label was really read.
    EXPECT_EQ(WriteObjectForm(*fromPlugin), text);
    // Plug-ins are never unloaded: their classes stay filed.
}

namespace
{

// The least the registry needs from an object: GetName supplies the key. The name is public so
// that the test can change it after filing.
struct Service
{
    explicit Service(const std::wstring& name) : m_Name(name) {}
    std::wstring GetName() const { return m_Name; }
    std::wstring m_Name;
};

} // namespace

TEST(ObjectPtrManager, FilesByFirstNameRefusesTakenNamesAndVisitsInOrder)
{
    TObjectPtrManager<std::shared_ptr<Service>> registry;
    auto first = std::make_shared<Service>(L"beta");
    EXPECT_TRUE(registry.AddObject(first));
    EXPECT_FALSE(registry.AddObject(std::make_shared<Service>(L"beta")));
    // An empty pointer has no name to file under and is refused with false.
    EXPECT_FALSE(registry.AddObject(std::shared_ptr<Service>()));
    EXPECT_TRUE(registry.AddObject(std::make_shared<Service>(L"Alpha")));
    EXPECT_TRUE(registry.AddObject(std::make_shared<Service>(L"alpha")));
    EXPECT_EQ(registry.size(), 3);
    EXPECT_EQ(registry.GetObject(L"beta"), first);
    EXPECT_FALSE(registry.GetObject(L"gamma"));

    std::vector<std::wstring> names;
    for (const auto& entry : registry)
        names.push_back(entry.first);
    // Upper case sorts before lower case by character code, so Alpha and alpha are two separate
    // entries, both ahead of beta although it was added first.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Alpha", L"alpha", L"beta"}));

    // Renaming does not move an object; removal is by the name it was filed under.
    first->m_Name = L"renamed";
    EXPECT_EQ(registry.GetObject(L"beta"), first);
    // Removing a name that is not there changes nothing.
    registry.RemoveObject(L"missing");
    registry.RemoveObject(L"beta");
    EXPECT_EQ(registry.size(), 2);

    // The copy keeps its own entries, so clearing the original leaves both of them in place.
    TObjectPtrManager<std::shared_ptr<Service>> copy(registry);
    registry.Clear();
    EXPECT_EQ(registry.size(), 0);
    EXPECT_EQ(copy.size(), 2);
}
