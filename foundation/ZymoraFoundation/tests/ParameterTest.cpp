// Parameter items, sets and iterators: the accepted types of each accessor, the type codes, creation
// and the walk in id order.
#include <ZymoraFoundation/ParameterItem.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/ParameterIterator.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Zymora::API;
using namespace ZymCore;
using ZymTest::LogCapture;
using ZymTest::LoggedExactly;

namespace
{

// The number in a numeric or vector trait is the type code that MakeValue switches on, so IntValue
// belongs to case 1 and Matrix4Value to case 13. The traits without a number cover the cases 4, 5,
// 16, 17, 18 and 19.
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<AObjectId, AObjectIdTrait> ObjectIdValue;
typedef AGenericValueT<AMath::Vector2, AdMathZeroTrait<AMath::Vector2, 7>> Vector2Value;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
typedef AGenericValueT<AMath::Vector4, AdMathZeroTrait<AMath::Vector4, 9>> Vector4Value;
typedef AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>> ColourValueT;
typedef AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>> QuaternionValue;
typedef AGenericValueT<AMath::Matrix3, AdMathZeroTrait<AMath::Matrix3, 12>> Matrix3Value;
typedef AGenericValueT<AMath::Matrix4, AdMathZeroTrait<AMath::Matrix4, 13>> Matrix4Value;
typedef AGenericValueT<std::vector<AMath::Vector3>, AVector3ArrTrait> PointListValue;
typedef AGenericValueT<std::wstring, AdFileUrlTrait> FileUrlValue;
typedef AGenericValueT<std::wstring, AdDirectoryUrlTrait> DirectoryUrlValue;
typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectPointValue;

const char* const kIncompatible = "Value type is not compatible!";
// The same failure of an item that has an id names it.
const char* const kIncompatibleP = "Value type is not compatible! (parameter \"p\")";

// A value of every core type; the types an accessor reads hold a recognisable content.
std::shared_ptr<AValue> MakeValue(int type)
{
    // The contents given here are repeated as text in kContent for the types some accessor reads,
    // so the two must be changed together. A code without a case gives null, and MakeItem would
    // then build an item without a value.
    switch (type)
    {
    case 1:
        return std::make_shared<IntValue>(7);
    case 2:
        return std::make_shared<BoolValue>(true);
    case 3:
        return std::make_shared<DoubleValue>(2.5);
    case 4:
        return std::make_shared<StringValue>(L"text");
    case 5:
        return std::make_shared<ObjectIdValue>();
    case 7:
        return std::make_shared<Vector2Value>();
    case 8:
        return std::make_shared<Vector3Value>(AMath::Vector3(1, 2, 3));
    case 9:
        return std::make_shared<Vector4Value>();
    case 10:
        // These fractions are exact in binary floating point, so the colour prints as
        // (0.25,0.5,0.75,1) without rounding digits.
        return std::make_shared<ColourValueT>(AMath::ColourValue(0.25f, 0.5f, 0.75f, 1.0f));
    case 11:
        return std::make_shared<QuaternionValue>();
    case 12:
        return std::make_shared<Matrix3Value>();
    case 13:
        return std::make_shared<Matrix4Value>();
    case 16:
        return std::make_shared<PointListValue>();
    case 17:
        return std::make_shared<FileUrlValue>(L"/tmp/a.png");
    case 18:
        return std::make_shared<DirectoryUrlValue>();
    case 19:
        return std::make_shared<ConnectPointValue>(AMath::Vector3(4, 5, 6));
    }
    return nullptr;
}

// Has to list the codes that MakeValue knows and no others. They have gaps, at 6, 14 and 15, and a
// code without a value would make the accessor test dereference null when it clones.
const int kCoreTypes[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19};

std::shared_ptr<AParameterItem> MakeItem(int type, const std::wstring& id = L"p")
{
    return std::make_shared<AParameterItem>(id, MakeValue(type), AdParamDef());
}

std::string Text(const Vector3& v)
{
    std::ostringstream s;
    s << "(" << v.x << "," << v.y << "," << v.z << ")";
    return s.str();
}

std::string Text(const ColorValue& c)
{
    std::ostringstream s;
    s << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
    return s.str();
}

// The overloads above are preferred for Vector3 and ColorValue; numbers and bool come here.
// Streams print bool as 1 or 0 by default, which is why the tables expect "1" and "0".
template <class T> std::string Text(T value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

// One accessor pair: what it reads as text, its neutral result, and a setter (absent for colours)
// with the text it then reads.
struct Accessor
{
    const char* name;
    // Core type codes, as in kCoreTypes. Each code missing here is expected to be refused by both
    // the getter and the setter.
    std::vector<int> accepted;
    std::function<std::string(ParameterItem&)> get;
    std::string neutral;
    // An empty function stands for a missing setter and tests as false, which lets the test skip
    // the write half.
    std::function<bool(ParameterItem&)> set;
    std::string afterSet;
};

// Types are matched without conversion: Integer refuses a double, and Double refuses an int. Two
// accessors read two types each: String takes 4 and the file URL 17 but not the directory URL 18,
// and Vector3 takes 8 and the connect point 19. Each afterSet differs from what kContent gives for
// the accepted types, so a setter without effect would show.
std::vector<Accessor> Accessors()
{
    return {
        {"String",
         {4, 17},
         [](ParameterItem& p) { return std::string(p.AsString()); },
         "",
         [](ParameterItem& p) { return p.SetString("new"); },
         "new"},
        {"Boolean",
         {2},
         [](ParameterItem& p) { return Text(p.AsBoolean()); },
         "0",
         [](ParameterItem& p) { return p.SetBoolean(false); },
         "0"},
        {"Integer",
         {1},
         [](ParameterItem& p) { return Text(p.AsInteger()); },
         "0",
         [](ParameterItem& p) { return p.SetInteger(-9); },
         "-9"},
        {"Double",
         {3},
         [](ParameterItem& p) { return Text(p.AsDouble()); },
         "0",
         [](ParameterItem& p) { return p.SetDouble(4.5); },
         "4.5"},
        {"Vector3",
         {8, 19},
         [](ParameterItem& p) { return Text(p.AsVector3()); },
         "(0,0,0)",
         [](ParameterItem& p) { return p.SetVector3(Vector3(7, 8, 9)); },
         "(7,8,9)"},
        {"ColorValue",
         {10},
         [](ParameterItem& p) { return Text(p.AsColorValue()); },
         "(0,0,0,0)",
         nullptr,
         ""},
    };
}

// What the accepted accessor reads from MakeValue(type).
const std::map<int, std::string> kContent = {
    {1, "7"},           {2, "1"},        {3, "2.5"}, {4, "text"}, {8, "(1,2,3)"}, {10, "(0.25,0.5,0.75,1)"},
    {17, "/tmp/a.png"}, {19, "(4,5,6)"},
};

bool Accepts(const Accessor& a, int type)
{
    for (int t : a.accepted)
        if (t == type)
            return true;
    return false;
}

} // namespace

TEST(ParameterItemTest, EveryAccessorAgainstEveryCoreType)
{
    // Six accessors against sixteen types make 96 pairs, of which eight are accepted. The trace
    // names the pair, since a failing line number alone would not tell which one it was.
    for (const Accessor& accessor : Accessors())
    {
        for (int type : kCoreTypes)
        {
            SCOPED_TRACE(std::string(accessor.name) + " on type " + std::to_string(type));
            // Each pair gets its own item, so what one setter writes cannot influence the next
            // reading.
            const std::shared_ptr<AParameterItem> core = MakeItem(type);
            // Kept only to compare identity after the write: an accepted setter has to change the
            // content in place and not exchange the value object.
            const AValue* valueObject = core->GetValue().get();
            // A clone is needed because the item's own value would change together with the item.
            // It shows that a refused setter left the content alone.
            const std::shared_ptr<AValue> before = core->GetValue()->Clone();
            ParameterItem item(core);
            ParameterItem otherHolder(core);
            const bool accepted = Accepts(accessor, type);

            LogCapture log;
            const std::string read = accessor.get(item);
            if (accepted)
            {
                EXPECT_EQ(read, kContent.at(type));
                EXPECT_TRUE(log.Messages().empty());
            }
            else
            {
                // A refused read still returns something usable, the neutral result, and reports
                // the mismatch exactly once at the critical level.
                EXPECT_EQ(read, accessor.neutral);
                EXPECT_TRUE(LoggedExactly(log, {kIncompatibleP}, ZymCore::LOG_CRITICAL));
            }
            if (!accessor.set)
                continue;

            // Drops the message of a refused read, so the checks below count only what the setter
            // logs.
            log.Clear();
            EXPECT_EQ(accessor.set(item), accepted);
            if (accepted)
            {
                EXPECT_TRUE(log.Messages().empty());
                // The item keeps its value object, so another holder reads the new content.
                EXPECT_EQ(core->GetValue().get(), valueObject);
                EXPECT_EQ(accessor.get(otherHolder), accessor.afterSet);
            }
            else
            {
                EXPECT_TRUE(LoggedExactly(log, {kIncompatibleP}, ZymCore::LOG_CRITICAL));
                EXPECT_TRUE(core->GetValue()->IsEqual(*before));
            }
        }
    }
}

TEST(ParameterItemTest, ItemWithoutValueFailsTheTypeCheck)
{
    // This item has neither a value nor an id, so the mismatch is reported in its plain form,
    // without a parameter name.
    ParameterItem item(std::make_shared<AParameterItem>());
    LogCapture log;
    EXPECT_FALSE(item.SetDouble(1.0));
    EXPECT_EQ(item.AsInteger(), 0);
    // Two messages come from each of the two calls, the missing value first and the type mismatch
    // after it, so the setter and the getter take the same path.
    EXPECT_TRUE(LoggedExactly(
        log, {"Invalid Parameter Item", kIncompatible, "Invalid Parameter Item", kIncompatible}));
    EXPECT_FALSE(item.GetImpl()->IsValid());
}

TEST(ParameterItemTest, TypeCodes)
{
    // Maps the core's type codes to those of the API, which number differently: a string is 4 in
    // the core and 1 here, an int 1 and 2, a bool 2 and 4. Types outside the map report 0. That
    // does not mean unreadable: the file URL 17 reports 0, yet AsString reads it.
    const std::map<int, unsigned int> codes = {{4, 1}, {1, 2}, {3, 3}, {2, 4}, {8, 5}, {10, 6}, {19, 7}};
    for (int type : kCoreTypes)
    {
        const auto code = codes.find(type);
        EXPECT_EQ(ParameterItem(MakeItem(type)).GetValueType(), code == codes.end() ? 0u : code->second)
            << "core type " << type;
    }
}

TEST(ParameterItemTest, TextResultsLiveInTheWrappersOwnBuffer)
{
    const std::shared_ptr<AParameterItem> a = MakeItem(4, L"a");
    a->GetParamDef().SetCaption(L"Breite \u00e4");
    ParameterItem first(a);
    ParameterItem second(MakeItem(4, L"b"));

    const char* id = first.GetId();
    EXPECT_STREQ(id, "a");
    EXPECT_STREQ(second.GetId(), "b");
    // Asking the second wrapper has not disturbed the text of the first, so the buffer is not
    // shared between wrappers.
    EXPECT_STREQ(id, "a");

    // A copy has a buffer of its own.
    ParameterItem copy = first;
    // On plain char pointers EXPECT_NE and EXPECT_EQ compare addresses, and the STREQ forms
    // compare text. Both kinds are needed to tell one buffer from two with equal content.
    EXPECT_NE(copy.GetId(), id);

    // The next text call on the same wrapper writes into the buffer the first pointer shows.
    first.SetImpl(MakeItem(4, L"z"));
    const char* again = first.GetId();
    EXPECT_EQ(again, id);
    // The pointer taken at the start now shows the new id. A caller who needs the old text has to
    // copy it before the next text call on the wrapper.
    EXPECT_STREQ(id, "z");

    EXPECT_STREQ(ParameterItem(a).GetCaption(), "Breite \xc3\xa4");
}

TEST(ParameterItemSetTest, CreateAndFind)
{
    ParameterItemSet set(std::make_shared<AParameterItemSet>());

    ParameterItem width = set.CreateParameter("width", 10.0);
    ASSERT_FALSE(width.IsNull());
    // The type follows from the argument: 10.0 creates a double with code 3, and the plain 3 used
    // below creates an int with code 2.
    EXPECT_EQ(width.GetValueType(), 3u);
    EXPECT_DOUBLE_EQ(width.AsDouble(), 10.0);

    LogCapture log;
    // An id can be taken once, whatever the type of the second value. The call gives a null item,
    // logs nothing, as the empty log further down confirms, and leaves the first value at 10.
    EXPECT_TRUE(set.CreateParameter("width", 20.0).IsNull());
    EXPECT_TRUE(set.CreateParameter("width", "x").IsNull());
    EXPECT_DOUBLE_EQ(set.FindParameter("width").AsDouble(), 10.0);

    EXPECT_EQ(set.CreateParameter("count", 3).GetValueType(), 2u);
    EXPECT_STREQ(set.CreateParameter("name", "\xc3\xa9t\xc3\xa9").AsString(), "\xc3\xa9t\xc3\xa9");
    // The bytes c3 a9 arrive in the core as U+00E9: the text is converted from UTF-8 to wide
    // characters on the way in and back again when read.
    EXPECT_EQ(set.GetImpl()->FindParameter(L"name")->GetStringValue(), L"\u00e9t\u00e9");

    // Ids are exact and case-sensitive; a miss is silent, and using what it gave names the id.
    const ParameterItem missing = set.FindParameter("Width");
    EXPECT_TRUE(missing.IsNull());
    EXPECT_TRUE(log.Messages().empty());
    // The null item remembers the id it was looked up with. Reading it gives 0, and only then does
    // the message about the missing "Width" appear.
    EXPECT_DOUBLE_EQ(missing.AsDouble(), 0.0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"the component has no parameter \"Width\""});

    // The found item is the live one: a change shows in the set.
    EXPECT_TRUE(set.FindParameter("width").SetDouble(12.0));
    EXPECT_DOUBLE_EQ(set.GetImpl()->FindParameter(L"width")->GetTypedValue<DoubleValue>(), 12.0);
}

TEST(ParameterIteratorTest, WalksInCodeUnitOrder)
{
    ParameterItemSet set(std::make_shared<AParameterItemSet>());
    for (const char* id : {"b", "a", "C"})
        set.CreateParameter(id, 1);

    std::vector<std::string> ids;
    for (ParameterIterator it = set.GetParameterIterator(); !it.IsEnd(); it.Next())
        ids.push_back(it.Current().GetId());
    // The ids were created as b, a, C, so this is not the order of creation. Code units decide,
    // and 'C' (0x43) comes before 'a' (0x61) and 'b' (0x62); an alphabetical order ignoring case
    // would put it last.
    EXPECT_EQ(ids, (std::vector<std::string>{"C", "a", "b"}));
}

TEST(ParameterIteratorTest, CopiesShareOnePosition)
{
    ParameterItemSet set(std::make_shared<AParameterItemSet>());
    set.CreateParameter("a", 1);
    set.CreateParameter("b", 2);
    ParameterIterator it = set.GetParameterIterator();
    ParameterIterator copy(it);

    // Next on one iterator moves the other as well, so code that needs two independent walks must
    // ask the set for two iterators.
    EXPECT_TRUE(it.Next());
    EXPECT_STREQ(copy.Current().GetId(), "b");
    // This step leaves the last item and reaches the end, and it still returns true. False comes
    // only when the walk was already at the end, so IsEnd has to be asked before Current is used.
    EXPECT_TRUE(copy.Next());
    EXPECT_TRUE(it.IsEnd());
    EXPECT_FALSE(it.Next());
    // At the end Current gives a null item instead of failing.
    EXPECT_TRUE(it.Current().IsNull());

    // Begin rewinds the shared position, so the copy is back at the first item too.
    it.Begin();
    EXPECT_STREQ(copy.Current().GetId(), "a");
}
