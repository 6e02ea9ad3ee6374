// The property functors of the value types, on free-standing grid properties and in a grid.
#include "UICoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymUICore/AParameterPropertyFunctor.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdint>
#include <locale>
#include <sstream>
#include <thread>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;
using ZymTest::LogCapture;

// The number in a numeric or math trait is the type code that GetType() reports and the functor
// table is searched by. It also leads the text that Text() makes, so an IntValue of 7 reads "1:7".
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<AObjectId, AObjectIdTrait> ObjectIdValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
typedef AGenericValueT<AMath::ColourValue, AdMathZeroTrait<AMath::ColourValue, 10>> ColourValue;
typedef AGenericValueT<AMath::Quaternion, AdMathZeroTrait<AMath::Quaternion, 11>> QuaternionValue;
typedef AGenericValueT<std::wstring, AdFileUrlTrait> FileUrlValue;
typedef AGenericValueT<std::wstring, AdDirectoryUrlTrait> DirectoryUrlValue;
// Holds the same C++ type as Vector3Value, and only the trait sets the two apart. Its code is 19
// and not 8, so the table can serve it with functions of its own.
typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectPointValue;

// Puts the type code before the written value, so equal numbers of different types compare as
// different: "8:4 5 6" is not "19:4 5 6". A null pointer gives "(none)", which has no code in
// front and so matches no real value.
std::string Text(const std::shared_ptr<AValue>& value)
{
    if (!value)
        return "(none)";
    std::wostringstream text;
    value->WriteTo(text);
    return std::to_string(value->GetType()) + ":" + wxString(text.str()).ToStdString();
}

// A wxColour has no wxVariant constructor and goes in through the streaming operator, so the test
// tables need this helper to build one inside an initialiser.
wxVariant ColourVariant(const wxColour& colour)
{
    wxVariant variant;
    variant << colour;
    return variant;
}

// The colour a colour property shows, or the property's text.
std::string Shown(wxPGProperty* property)
{
    // Colours are compared by their channels, because a colour property's own text may be a name
    // or another notation. Alpha is left out: a stored (1, 0, 0, 0.5) gives "rgb 255 0 0".
    if (auto* colour = dynamic_cast<wxColourProperty*>(property))
    {
        const wxColour shown = colour->GetVal().m_colour;
        return wxString::Format("rgb %d %d %d", shown.Red(), shown.Green(), shown.Blue()).ToStdString();
    }
    // ValueToString() takes its variant by non-const reference, so the value needs a named local
    // here.
    wxVariant value = property->GetValue();
    return property->ValueToString(value).ToStdString();
}

// A set of one item "p" with the caption "Length" and a description.
struct OneItem
{
    // The value is handed over without a copy, and applying a property changes it in place. A
    // caller that compares with the original afterwards must pass a clone.
    explicit OneItem(const std::shared_ptr<AValue>& value) : set(std::make_shared<AParameterItemSet>())
    {
        AdParamDef def;
        def.SetCaption(L"Length");
        def.SetDescription(L"How long it is");
        item = std::make_shared<AParameterItem>(L"p", value, def);
        // The set and the member "item" share one object. What a functor changes through the set
        // and the id "p" can therefore be read back from "item" without a lookup.
        set->AddParameter(item);
    }

    std::shared_ptr<AParameterItemSet> set;
    std::shared_ptr<AParameterItem> item;
};

class PropertyFunctorTest : public ::testing::Test
{
protected:
    void SetUp() override { ZYM_REQUIRE_WX(); }
};

TEST_F(PropertyFunctorTest, TheTableHoldsTheElevenTypesWithAllFourFunctions)
{
    const AParameterPropertyFunctor& table = AParameterPropertyFunctor::Instance();
    // These are the codes of the eleven value typedefs above. A type added to the table needs its
    // code here and a row in the type cases below.
    for (int code : {1, 2, 3, 4, 5, 8, 10, 11, 17, 18, 19})
    {
        const PropertyFunctor functor = table.Find(code);
        EXPECT_TRUE(functor.IsValid()) << code;
        // Checked beside IsValid(), so a missing add function fails here whether or not IsValid()
        // looks at it.
        EXPECT_NE(functor.m_AddParameter, nullptr) << code;
    }
    // Gaps between the known codes, zero and a negative number. Find() must answer each with an
    // invalid functor, so callers can test IsValid() and need no range check of their own.
    for (int code : {7, 9, 12, 13, 16, 0, -1})
        EXPECT_FALSE(table.Find(code).IsValid()) << code;
    // A copy of the table answers alike.
    const AParameterPropertyFunctor copy(table);
    EXPECT_EQ(copy.Find(8).m_ApplyProperty, table.Find(8).m_ApplyProperty);
}

// Each type shown, edited, applied, refreshed and added.
struct TypeCase
{
    const char* name;
    std::shared_ptr<AValue> stored;
    // Checked with IsKindOf(), so a class derived from this one passes as well.
    wxClassInfo* propertyClass;
    // What Shown() gives for the stored value, expected once after creation and again after the
    // update that follows the edit.
    std::string shown;
    // Put straight into the property as a variant, as if the editor had already accepted it. Its
    // variant type must be one that the apply function of the type can read.
    wxVariant edited;
    std::shared_ptr<AValue> applied;
    // The value a newly added parameter starts with, such as -1 for an object id and the identity
    // for a quaternion.
    std::shared_ptr<AValue> added;
};

class PropertyFunctorTypes : public PropertyFunctorTest, public ::testing::WithParamInterface<TypeCase>
{
};

// Takes one type through its whole cycle. The Int case shows 7, applies -42 to the item, has 7 put
// back and shown again, then adds a second parameter that starts at 0.
TEST_P(PropertyFunctorTypes, ShowApplyUpdateAndAdd)
{
    const TypeCase& c = GetParam();
    const PropertyFunctor functor = AParameterPropertyFunctor::Instance().Find(c.stored->GetType());
    ASSERT_TRUE(functor.IsValid());
    // The case's value is cloned because the apply step writes into the item's value object.
    // Without the clone, c.stored would change too and the later comparisons would prove nothing.
    OneItem one(c.stored->Clone());
    // Kept to compare addresses after the edit: applying must write into this object and not put a
    // new one in its place, or others holding the pointer would miss the change.
    const std::shared_ptr<AValue> held = one.item->GetValue();

    // The create function returns a raw pointer that the caller owns. No grid takes the property
    // here, so the unique_ptr must delete it.
    std::unique_ptr<wxPGProperty> property(functor.m_CreateProperty(one.item, 42));
    ASSERT_TRUE(property);
    EXPECT_TRUE(property->IsKindOf(c.propertyClass)) << property->GetClassInfo()->GetClassName();
    EXPECT_EQ(property->GetLabel(), "Length");
    // A rotation's help says the order its row reads, after the parameter's description.
    EXPECT_EQ(property->GetHelpString(),
              c.stored->GetType() == 11
                  ? "How long it is\nA rotation typed as x y z w; a script writes Quaternion(w, x, y, z)."
                  : "How long it is");
    // The number given at creation travels as a pointer-sized integer in the client data, so it is
    // cast back and never dereferenced. PathGrid below uses it as a row index.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(property->GetClientData()), 42);
    EXPECT_EQ(Shown(property.get()), c.shown);

    // An edit goes into the item's own value object.
    property->SetValue(c.edited);
    {
        // The inner block ends the capture right after the apply call, so the check for an empty
        // log covers that call alone.
        LogCapture log;
        EXPECT_TRUE(functor.m_ApplyProperty(property.get(), one.set, L"p"));
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {}));
    }
    EXPECT_EQ(one.item->GetValue(), held);
    EXPECT_EQ(Text(one.item->GetValue()), Text(c.applied));

    // The stored value shown again.
    one.item->SetValue(*c.stored);
    // Setting the item's value does not reach the property by itself. Until this call the property
    // still holds the edited value, for example -42 instead of 7.
    EXPECT_TRUE(functor.m_UpdateProperty(property.get(), one.item));
    EXPECT_EQ(Shown(property.get()), c.shown);

    std::shared_ptr<AParameterItemSet> set = one.set;
    const std::shared_ptr<AParameterItem> added = functor.m_AddParameter(set, L"new");
    ASSERT_TRUE(added);
    EXPECT_EQ(set->FindParameter(L"new"), added);
    EXPECT_EQ(Text(added->GetValue()), Text(c.added));
    EXPECT_EQ(added->GetParamDef().GetCaption(), L"");
    // The id "p" is already taken, so the add function must return null and leave the existing
    // item with its value.
    EXPECT_FALSE(functor.m_AddParameter(set, L"p"));
    EXPECT_EQ(Text(one.item->GetValue()), Text(c.stored));
}

// Quaternion rows mix two orders: text is x y z w, while the constructor takes w first. The edit
// "0.5 0 0 0.5" means x = 0.5 and w = 0.5, hence Quaternion(0.5, 0.5, 0, 0). The identity shows as
// "0 0 0 1". The empty first argument leaves the test names without a prefix.
INSTANTIATE_TEST_SUITE_P(
    , PropertyFunctorTypes,
    ::testing::Values(
        TypeCase{"Int", std::make_shared<IntValue>(7), wxCLASSINFO(wxIntProperty), "7", wxVariant(-42L),
                 std::make_shared<IntValue>(-42), std::make_shared<IntValue>(0)},
        TypeCase{"Bool", std::make_shared<BoolValue>(true), wxCLASSINFO(wxBoolProperty), "True",
                 wxVariant(false), std::make_shared<BoolValue>(false), std::make_shared<BoolValue>(false)},
        TypeCase{"Double", std::make_shared<DoubleValue>(2.5), wxCLASSINFO(wxFloatProperty), "2.5",
                 wxVariant(-0.125), std::make_shared<DoubleValue>(-0.125),
                 std::make_shared<DoubleValue>(0.0)},
        TypeCase{"String", std::make_shared<StringValue>(L"Gr\u00fc\u00dfe 1"), wxCLASSINFO(wxStringProperty),
                 "Gr\u00fc\u00dfe 1", wxVariant(wxString(L"two words")),
                 std::make_shared<StringValue>(L"two words"), std::make_shared<StringValue>(L"")},
        TypeCase{"ObjectId", std::make_shared<ObjectIdValue>(AObjectId(100002)), wxCLASSINFO(wxIntProperty),
                 "100002", wxVariant(100007L), std::make_shared<ObjectIdValue>(AObjectId(100007)),
                 std::make_shared<ObjectIdValue>(AObjectId(-1))},
        TypeCase{"Vector3", std::make_shared<Vector3Value>(AMath::Vector3(100, 0, 2.5)),
                 wxCLASSINFO(wxStringProperty), "100 0 2.5", wxVariant("1 2 3"),
                 std::make_shared<Vector3Value>(AMath::Vector3(1, 2, 3)),
                 std::make_shared<Vector3Value>(AMath::Vector3::ZERO)},
        // The colour shows its red, green and blue; the colour given there is the opaque one shown, and a
        // new one is opaque black.
        TypeCase{"Colour", std::make_shared<ColourValue>(AMath::ColourValue(1, 0, 0, 0.5f)),
                 wxCLASSINFO(wxColourProperty), "rgb 255 0 0", ColourVariant(wxColour(0, 255, 0)),
                 std::make_shared<ColourValue>(AMath::ColourValue(0, 1, 0, 1)),
                 std::make_shared<ColourValue>(AMath::ColourValue(0, 0, 0, 1))},
        TypeCase{"Quaternion", std::make_shared<QuaternionValue>(AMath::Quaternion::IDENTITY),
                 wxCLASSINFO(wxStringProperty), "0 0 0 1", wxVariant("0.5 0 0 0.5"),
                 std::make_shared<QuaternionValue>(AMath::Quaternion(0.5, 0.5, 0, 0)),
                 std::make_shared<QuaternionValue>(AMath::Quaternion::IDENTITY)},
        TypeCase{"FileUrl", std::make_shared<FileUrlValue>(L"/data/old.zparam"), wxCLASSINFO(wxFileProperty),
                 "/data/old.zparam", wxVariant("/data/new.zparam"),
                 std::make_shared<FileUrlValue>(L"/data/new.zparam"), std::make_shared<FileUrlValue>(L"")},
        TypeCase{"DirectoryUrl", std::make_shared<DirectoryUrlValue>(L"/data/in"), wxCLASSINFO(wxDirProperty),
                 "/data/in", wxVariant("/srv/out"), std::make_shared<DirectoryUrlValue>(L"/srv/out"),
                 std::make_shared<DirectoryUrlValue>(L"")},
        // Shown and edited like a vector, stored under its own type.
        TypeCase{"ConnectPoint", std::make_shared<ConnectPointValue>(AMath::Vector3(-1, 0.5, 1e6)),
                 wxCLASSINFO(wxStringProperty), "-1 0.5 1e+06", wxVariant("4 5 6"),
                 std::make_shared<ConnectPointValue>(AMath::Vector3(4, 5, 6)),
                 std::make_shared<ConnectPointValue>(AMath::Vector3::ZERO)}),
    ZymTest::CaseName());

// Texts typed into a vector, connection point or quaternion property.
struct TextCase
{
    const char* name;
    // The test knows 8 and 19 and treats every other code as a quaternion, so a case for a further
    // type needs its own start value there.
    int code;
    const char* text;
    // The value stored after apply; "" when the text is refused and the stored value stays.
    std::string stored;
    // Why a refused text is refused, as the line naming the parameter says.
    std::string why;
};

class PropertyFunctorTexts : public PropertyFunctorTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(PropertyFunctorTexts, ApplyReadsTheTextOrKeepsTheStoredValue)
{
    const TextCase& c = GetParam();
    // The vector numbers 7, 8 and 9 occur in none of the vector texts, so a half-applied text
    // would show: "1 2" written part by part would leave "1 2 9". The quaternion has four equal
    // parts, so its expected text does not depend on their order.
    std::shared_ptr<AValue> start;
    if (c.code == 8)
        start = std::make_shared<Vector3Value>(AMath::Vector3(7, 8, 9));
    else if (c.code == 19)
        start = std::make_shared<ConnectPointValue>(AMath::Vector3(7, 8, 9));
    else
        start = std::make_shared<QuaternionValue>(AMath::Quaternion(0.5, 0.5, 0.5, 0.5));
    OneItem one(start->Clone());
    const PropertyFunctor functor = AParameterPropertyFunctor::Instance().Find(c.code);
    std::unique_ptr<wxPGProperty> property(functor.m_CreateProperty(one.item, 1));
    // A string property takes the text as it is. Reading it as numbers happens in the apply
    // function, which is why even "abc" gets this far.
    property->SetValue(wxVariant(wxString(c.text)));
    LogCapture log;
    const bool applied = functor.m_ApplyProperty(property.get(), one.set, L"p");
    if (c.stored.empty())
    {
        // The kept value as the message and the property show it, without the type code that
        // Text() adds. For "1 2" the whole line is: Length: "1 2" is not three numbers (x y z); it
        // keeps 7 8 9.
        const std::string kept = c.code == 11 ? "0.5 0.5 0.5 0.5" : "7 8 9";
        // A line naming the parameter, an error of the user's, not a failed check.
        EXPECT_TRUE(ZymTest::FailedWith(
            !applied, log, {"Length: \"" + std::string(c.text) + "\" " + c.why + "; it keeps " + kept},
            LOG_ERROR));
        EXPECT_EQ(Text(one.item->GetValue()), Text(start));
        // The caller shows the stored value again.
        EXPECT_TRUE(functor.m_UpdateProperty(property.get(), one.item));
        // Before the update the property still held the refused text; now it must agree with the
        // item again.
        EXPECT_EQ(Shown(property.get()), c.code == 11 ? "0.5 0.5 0.5 0.5" : "7 8 9");
    }
    else
    {
        EXPECT_TRUE(applied);
        EXPECT_EQ(Text(one.item->GetValue()), c.stored);
    }
}

// Tabs, line breaks and repeated blanks all separate numbers, so "\t-1.5e2\n 0.25  3" gives -150,
// 0.25 and 3. 1e999 is beyond a double and gets a message of its own, as does "1,5". The rotation
// 0.1 0.2 0.3 0.9 has squares that add up to 0.95, and it is stored as typed, not scaled to length
// one.
INSTANTIATE_TEST_SUITE_P(
    , PropertyFunctorTexts,
    ::testing::Values(
        TextCase{"VectorWithTrailingWord", 8, "1 2 3 word", "", "is not three numbers (x y z)"},
        TextCase{"VectorFourNumbers", 8, "1 2 3 4", "", "is not three numbers (x y z)"},
        TextCase{"VectorAnyWhiteSpace", 8, "\t-1.5e2\n 0.25  3", "8:-150 0.25 3", ""},
        TextCase{"VectorTwoNumbers", 8, "1 2", "", "is not three numbers (x y z)"},
        TextCase{"VectorWord", 8, "abc", "", "is not three numbers (x y z)"},
        TextCase{"VectorNotANumber", 8, "1 nan 2", "", "is not three numbers (x y z)"},
        TextCase{"VectorEmpty", 8, "", "", "is not three numbers (x y z)"},
        TextCase{"VectorOutOfRange", 8, "1 2 1e999", "", "holds a number past the range of a number"},
        TextCase{"VectorDecimalComma", 8, "1,5 2 3", "", "holds \"1,5\", which is not a number"},
        TextCase{"ConnectPoint", 19, "-4 5.5 6", "19:-4 5.5 6", ""},
        TextCase{"ConnectPointTwoNumbers", 19, "4 5", "", "is not three numbers (x y z)"},
        TextCase{"QuaternionThreeZeros", 11, "0 0 0", "", "is not a rotation (x y z w)"},
        TextCase{"QuaternionXYZW", 11, "0.1 0.2 0.3 0.9", "11:0.1 0.2 0.3 0.9", ""},
        TextCase{"QuaternionOneNumber", 11, "0.25 word", "", "is not a rotation (x y z w)"},
        TextCase{"QuaternionFiveNumbers", 11, "1 2 3 4 5", "", "is not a rotation (x y z w)"},
        TextCase{"QuaternionWord", 11, "abc", "", "is not a rotation (x y z w)"},
        TextCase{"QuaternionEmpty", 11, "", "", "is not a rotation (x y z w)"}),
    ZymTest::CaseName());

// A numeric facet with the decimal comma, as a German user's locale has it.
template <class Char> class CommaNumpunct : public std::numpunct<Char>
{
protected:
    Char do_decimal_point() const override { return Char(','); }
    Char do_thousands_sep() const override { return Char('.'); }
    // Groups of three digits. A stream that picked up this facet would write 1234.25 as
    // "1.234,25", so both separators can give a wrong use of the locale away.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(PropertyFunctorTest, VectorTextsAreTheSameUnderADecimalCommaLocale)
{
    // Narrow and wide streams look up separate facets, so both are replaced. The locale takes
    // ownership of the two facets. Streams made from here on use the new global locale until it is
    // put back.
    const std::locale saved = std::locale::global(std::locale(
        std::locale(std::locale::classic(), new CommaNumpunct<char>), new CommaNumpunct<wchar_t>));
    OneItem one(std::make_shared<Vector3Value>(AMath::Vector3(0.5, 1234.25, -2)));
    const PropertyFunctor vector = AParameterPropertyFunctor::Instance().Find(8);
    std::unique_ptr<wxPGProperty> property(vector.m_CreateProperty(one.item, 1));
    // The text is taken now, while the comma locale is in force, and compared after the restore.
    const std::string shown = Shown(property.get());
    property->SetValue(wxVariant("1.5 2 3"));
    const bool applied = vector.m_ApplyProperty(property.get(), one.set, L"p");
    OneItem rotation(std::make_shared<QuaternionValue>(AMath::Quaternion(0.5, 0.25, 0, 0)));
    std::unique_ptr<wxPGProperty> quaternion(
        AParameterPropertyFunctor::Instance().Find(11).m_CreateProperty(rotation.item, 1));
    // Restored before the checks, because Text() builds a stream that would otherwise use the
    // comma too. No ASSERT may stand between the change and this line: its early return would
    // leave the comma locale on for later tests.
    std::locale::global(saved);

    EXPECT_EQ(shown, "0.5 1234.25 -2");
    EXPECT_TRUE(applied);
    EXPECT_EQ(Text(one.item->GetValue()), "8:1.5 2 3");
    EXPECT_EQ(Shown(quaternion.get()), "0.25 0 0 0.5");
}

TEST_F(PropertyFunctorTest, BadInputIsRefusedAndTheSetKeepsItsValue)
{
    const AParameterPropertyFunctor& table = AParameterPropertyFunctor::Instance();
    OneItem one(std::make_shared<IntValue>(7));
    // Has the label "Text" while the item's caption is "Length". The expected messages start with
    // "Text:", so the name in them comes from the property and not from the item.
    std::unique_ptr<wxPGProperty> text(new wxStringProperty("Text", wxPG_LABEL, "abc"));
    std::unique_ptr<wxPGProperty> number(table.Find(1).m_CreateProperty(one.item, 1));
    struct Refusal
    {
        const char* name;
        int code;
        // Borrowed from the unique_ptrs above, which must outlive the table of refusals.
        wxPGProperty* property;
        const wchar_t* id;
        wxVariant value;
        const char* message;
        LogLevel level; // a typed text refused is the user's error; the rest are failed checks
    };
    // Several rows run the apply function of another type on the int item, to reach that
    // function's own refusal. 2.5 must be refused and not cut to 2. The id 0x100000000 is
    // 4294967296, above the 32-bit limit of 2147483647, and must not wrap round to 0.
    const Refusal refusals[] = {
        {"unknown id", 1, number.get(), L"missing", wxVariant(8L), "Invalid Parameter Id!", LOG_CRITICAL},
        {"text into an int", 1, text.get(), L"p", wxVariant("abc"),
         "Text: \"abc\" is not a whole number; it keeps 7", LOG_ERROR},
        {"not a number into an int", 1, text.get(), L"p", wxVariant(std::nan("")),
         "Text: \"nan\" is not a whole number; it keeps 7", LOG_ERROR},
        {"half a number into an int", 1, text.get(), L"p", wxVariant(2.5),
         "Text: \"2.5\" is not a whole number; it keeps 7", LOG_ERROR},
        {"text into a double", 3, text.get(), L"p", wxVariant("x1"), "Text: \"x1\" is not a number",
         LOG_ERROR},
        {"infinity into a double", 3, text.get(), L"p", wxVariant(HUGE_VAL), "Text: \"inf\" is not a number",
         LOG_ERROR},
        {"a word into a bool", 2, text.get(), L"p", wxVariant("maybe"), "Unreadable property value",
         LOG_CRITICAL},
        {"an id beyond 32 bits", 5, text.get(), L"p", wxVariant(0x100000000L),
         "Text: \"4294967296\" is past the range of a whole number (-2147483648 to 2147483647)", LOG_ERROR},
        {"colour from a text property", 10, text.get(), L"p", wxVariant("red"), "Not Color Property",
         LOG_CRITICAL},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.name);
        // The rows share two properties, so each one sets its own value first and does not depend
        // on what the row before left there.
        r.property->SetValue(r.value);
        LogCapture log;
        // Elsewhere the result is used as a plain bool. Here its parts are read one by one: the
        // flag, and the refusal text meant for the user.
        const ApplyResult result = table.Find(r.code).m_ApplyProperty(r.property, one.set, r.id);
        EXPECT_TRUE(ZymTest::FailedWith(!result.applied, log, {r.message}, r.level));
        // The caller learns the user's error from the result itself; a failed check is no refusal to show.
        EXPECT_EQ(wxString(result.refusal).utf8_string(), r.level == LOG_ERROR ? r.message : "");
        // Checked after every row, so each refusal starts from 7 and a row that did write is named
        // by the trace.
        EXPECT_EQ(Text(one.item->GetValue()), "1:7");
    }
    {
        LogCapture log;
        EXPECT_TRUE(ZymTest::FailedWith(!table.Find(10).m_UpdateProperty(text.get(), one.item), log,
                                        {"Not Color Property"}));
    }
    // A number written as text converts.
    text->SetValue(wxVariant("12"));
    // The refusals are about content, not about the variant's type: the string "12" goes into the
    // int, where "abc" did not.
    EXPECT_TRUE(table.Find(1).m_ApplyProperty(text.get(), one.set, L"p"));
    EXPECT_EQ(Text(one.item->GetValue()), "1:12");
    // An item without a value takes nothing.
    auto empty = std::make_shared<AParameterItem>(L"e", nullptr, AdParamDef());
    // A set accepts an item whose value is null. Applying to it must fail with a logged check and
    // not follow the null pointer.
    one.set->AddParameter(empty);
    LogCapture log;
    EXPECT_TRUE(ZymTest::FailedWith(!table.Find(1).m_ApplyProperty(number.get(), one.set, L"e"), log,
                                    {"Value is NULL!"}));
}

// A grid whose property edits go back into the set, as the parameter grid does it.
class PathGrid : public wxFrame
{
public:
    explicit PathGrid(const std::shared_ptr<AParameterItemSet>& set)
        : wxFrame(nullptr, wxID_ANY, "Paths", wxPoint(60, 60), wxSize(420, 160)), m_pSet(set)
    {
        m_pGrid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxPG_DEFAULT_STYLE | wxPG_SPLITTER_AUTO_CENTER);
        // Counts in step with m_Ids and m_Properties, so the number stored in a property is its
        // index in both.
        int dataId = 0;
        for (const auto& entry : *set)
        {
            const PropertyFunctor functor =
                AParameterPropertyFunctor::Instance().Find(entry.second->GetValueType());
            // Append() gives the property to the grid and returns the same pointer. The vector
            // only borrows it, so the pointers hold as long as the grid does.
            m_Properties.push_back(m_pGrid->Append(functor.m_CreateProperty(entry.second, dataId++)));
            m_Ids.push_back(entry.first);
        }
        // This event comes after the property has taken the new value, so it can no longer be
        // vetoed. A value that cannot be applied has to be undone by showing the stored one again.
        m_pGrid->Bind(wxEVT_PG_CHANGED,
                      [this](wxPropertyGridEvent& event)
                      {
                          wxPGProperty* property = event.GetProperty();
                          const std::wstring& id =
                              m_Ids[reinterpret_cast<std::intptr_t>(property->GetClientData())];
                          const std::shared_ptr<AParameterItem> item = m_pSet->FindParameter(id);
                          const PropertyFunctor functor =
                              AParameterPropertyFunctor::Instance().Find(item->GetValueType());
                          if (!functor.m_ApplyProperty(property, m_pSet, id))
                              functor.m_UpdateProperty(property, item);
                      });
    }

    // Selects the property of the row and clicks its button.
    void ClickButtonOf(int row)
    {
        // The editor controls exist only for the selected property, so the button cannot be found
        // before this call. The false leaves the focus where it is.
        m_pGrid->SelectProperty(m_Properties[row], false);
        wxTheApp->Yield(true);
        wxWindow* button = m_pGrid->GetEditorControlSecondary();
        // In a helper, ASSERT_NE returns from the helper alone. The calling test goes on, and its
        // count of dialog requests then comes out short.
        ASSERT_NE(button, nullptr);
        wxUIActionSimulator mouse;
        const wxRect rect = button->GetScreenRect();
        // The simulator works in screen coordinates, hence GetScreenRect(). The click goes to the
        // middle: a button at left 300 with width 20 is hit at 310.
        mouse.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
        mouse.MouseClick();
        // The simulated click comes back through the window system, so one Yield() may run before
        // it arrives. Ten rounds with 20 ms pauses allow it at least 200 ms.
        for (int i = 0; i < 10; ++i)
        {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    std::shared_ptr<AParameterItemSet> m_pSet;
    wxPropertyGrid* m_pGrid;
    std::vector<std::wstring> m_Ids;
    std::vector<wxPGProperty*> m_Properties;
};

TEST_F(PropertyFunctorTest, FileAndFolderButtonsAskTheFileDialogService)
{
    auto set = std::make_shared<AParameterItemSet>();
    AdParamDef fileDef;
    fileDef.SetCaption(L"Model");
    set->AddParameter(
        std::make_shared<AParameterItem>(L"a", std::make_shared<FileUrlValue>(L"/data/old.zcmp"), fileDef));
    AdParamDef folderDef;
    folderDef.SetCaption(L"Library");
    set->AddParameter(
        std::make_shared<AParameterItem>(L"b", std::make_shared<DirectoryUrlValue>(L"/data/lib"), folderDef));
    auto service = std::make_shared<ScriptedFileDialogService>();
    // The service is set for the whole process, so it must be in place before the first click and
    // taken out again at the end. The local pointer keeps the recorded requests readable after
    // that.
    AFileDialogService::SetService(service);
    PathGrid* frame = new PathGrid(set);
    ShowAndSettle(*frame);

    service->paths = {L"/srv/new.zcmp"};
    // Row numbers follow the order in which the set is walked: "a", the file, is row 0 and "b",
    // the folder, is row 1.
    frame->ClickButtonOf(0);
    service->paths = {L"/srv/lib"};
    frame->ClickButtonOf(1);
    // Cancelled: nothing changes.
    frame->ClickButtonOf(0);
    frame->ClickButtonOf(1);
    // A frame is ended with Destroy() and not with delete, since wxWidgets may still have events
    // pending for it.
    frame->Destroy();
    AFileDialogService::SetService(nullptr);

    // An ASSERT, because the checks below index up to 3 and would read past the end of a shorter
    // list.
    ASSERT_EQ(service->asked.size(), 4u);
    for (size_t i : {0, 2})
    {
        EXPECT_EQ(service->asked[i].mode, AFileDialogService::Open);
        EXPECT_EQ(service->asked[i].filter, L"");
        EXPECT_EQ(service->asked[i].defaultExtension, L"");
        EXPECT_EQ(service->asked[i].title, L"Model");
    }
    EXPECT_EQ(service->asked[0].initialName, L"/data/old.zcmp");
    // The third request starts from the path picked in the first, which shows that the pick had
    // reached the property before the button was clicked again.
    EXPECT_EQ(service->asked[2].initialName, L"/srv/new.zcmp");
    for (size_t i : {1, 3})
        EXPECT_EQ(service->asked[i].mode, AFileDialogService::Folder);
    EXPECT_EQ(service->asked[1].initialName, L"/data/lib");
    // Read after the two cancelled dialogs, so these checks cover both the earlier picks and that
    // cancelling kept them.
    EXPECT_EQ(set->FindParameter(L"a")->GetTypedValue<FileUrlValue>(), L"/srv/new.zcmp");
    EXPECT_EQ(set->FindParameter(L"b")->GetTypedValue<DirectoryUrlValue>(), L"/srv/lib");
}

} // namespace
} // namespace ZymUITest
