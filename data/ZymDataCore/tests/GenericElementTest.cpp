// Generic and type elements: copies handed out, changes checked and recorded for undo, the
// parameter script's verdict, the stable flag and type GUID, and their XML form.
#include "DataCoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AParameterScriptContext.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/AScriptServiceManager.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/AUndoItemGroup.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoModifyElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>

using namespace ZymTest;

namespace
{

typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectValue;

// V can't be deduced from V::ValueType, so each call names the value class, as in
// Item<DoubleValue>(L"Width", 2.5). The argument is converted to that class's own type first,
// which is why a wide literal works for StringValue.
template <class V>
std::shared_ptr<AParameterItem> Item(const std::wstring& id, const typename V::ValueType& v)
{
    return std::make_shared<AParameterItem>(id, std::make_shared<V>(v), AdParamDef());
}

// Reads through GetParameter, as a caller would, and not through the parameter set. The result is
// dereferenced unchecked, and GetParameter gives null for an id the element doesn't have, so the
// id must exist and hold a double.
double Number(const AGenericElement& element, const std::wstring& id)
{
    return element.GetParameter(id)->GetTypedValue<DoubleValue>();
}

// A generic element with the parameters Width (2.5) and Label ("box"), filed in a document.
struct Filed
{
    Filed() : element(std::make_shared<AGenericElement>())
    {
        element->GetParameters()->AddParameter(Item<DoubleValue>(L"Width", 2.5));
        element->GetParameters()->AddParameter(Item<StringValue>(L"Label", L"box"));
        document.AddElement(element, false);
    }
    ADocument document;
    std::shared_ptr<AGenericElement> element;
};

} // namespace

TEST(GenericElement, GetParameterHandsOutCopies)
{
    Filed f;
    const std::shared_ptr<AParameterItem> copy = f.element->GetParameter(L"Width");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, f.element->GetParameters()->FindParameter(L"Width"));
    // Writing 9.0 into the copy must leave the element at 2.5. A caller who wants the change kept
    // has to hand the item back through SetParameter.
    copy->SetTypedValue<DoubleValue>(9.0);
    EXPECT_EQ(Number(*f.element, L"Width"), 2.5);

    // Name isn't in the element's parameter set; GetParameter answers it from what SetName stored.
    f.element->SetName(L"Plate");
    EXPECT_EQ(f.element->GetParameter(L"Name")->GetStringValue(), L"Plate");
    EXPECT_EQ(f.element->GetParameter(L"Depth"), nullptr);
    // A generic element answers no type parameter.
    EXPECT_EQ(f.element->GetParameter(ATypeElement::Stable), nullptr);
}

TEST(GenericElement, ListParametersGivesTheBaseThenCopiesOfTheOwnItems)
{
    Filed f;
    f.element->GetParameters()->AddParameter(Item<ConnectValue>(L"Port", AMath::Vector3(1, 2, 3)));
    auto set = std::make_shared<AParameterItemSet>();
    f.element->ListParameters(set);
    std::vector<std::wstring> ids;
    // The set iterates in id order, so the expected list is alphabetical and can't show whether
    // the base or the own items were added first. FoundationGroup and Name come from the base,
    // Label, Port and Width from the element.
    for (const auto& entry : *set)
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"FoundationGroup", L"Label", L"Name", L"Port", L"Width"}));
    EXPECT_NE(set->FindParameter(L"Width"), f.element->GetParameters()->FindParameter(L"Width"));

    auto points = std::make_shared<AParameterItemSet>();
    // Connect points are picked by value type: of the three own items only Port holds a
    // ConnectValue, so one item comes back, again as a copy.
    f.element->ListConnectPoints(points);
    ASSERT_EQ(points->GetSize(), 1);
    EXPECT_EQ(points->FindParameter(L"Port")->GetValueType(), AValue::VT_CONNECT_POINT);
    EXPECT_NE(points->FindParameter(L"Port"), f.element->GetParameters()->FindParameter(L"Port"));

    Filed plain;
    auto none = std::make_shared<AParameterItemSet>();
    plain.element->ListConnectPoints(none);
    EXPECT_EQ(none->GetSize(), 0);
}

struct SetCase
{
    const char* name;
    std::shared_ptr<AParameterItem> item;
    bool result;
    double widthAfter;
    int recorded; // modify items in the transaction
    std::vector<std::string> logged;
};

class GenericSetParameter : public ::testing::TestWithParam<SetCase>
{
};

// Inside an open transaction, as the property grid changes parameters.
TEST_P(GenericSetParameter, ChecksTheTypeSkipsEqualValuesAndRecordsChanges)
{
    const SetCase& c = GetParam();
    Filed f;
    AUndoTransaction transaction(&f.document, L"Modify Parameter");
    transaction.Start();
    LogCapture log;
    EXPECT_EQ(f.element->SetParameter(c.item), c.result);
    EXPECT_TRUE(LoggedExactly(log, c.logged, LOG_CRITICAL));
    EXPECT_EQ(Number(*f.element, L"Width"), c.widthAfter);
    const AUndoItemGroup::ItemList& recorded = transaction.GetUndoGroup()->GetItems();
    // Stops the test on a wrong count, because front() on an empty list below would be undefined.
    ASSERT_EQ(int(recorded.size()), c.recorded);
    if (c.recorded)
    {
        const auto* modify = dynamic_cast<const AUndoModifyElement*>(recorded.front().get());
        ASSERT_NE(modify, nullptr);
        EXPECT_EQ(modify->GetItem()->GetId(), L"Width");
        // The record keeps the value from before the change: when Width goes from 2.5 to 4.0 it
        // holds 2.5, which is what Undo puts back.
        EXPECT_EQ(modify->GetItem()->GetTypedValue<DoubleValue>(), 2.5);
        EXPECT_EQ(modify->GetHints(), 1u);
        EXPECT_EQ(f.element->GetRegenHint(c.item), 1u);
    }
    transaction.Commit();
    if (c.recorded)
    {
        f.document.GetUndoManager()->Undo();
        EXPECT_EQ(Number(*f.element, L"Width"), 2.5);
        f.document.GetUndoManager()->Redo();
        EXPECT_EQ(Number(*f.element, L"Width"), c.widthAfter);
    }
}

// The result says whether an item was accepted, not whether anything changed: an equal value gives
// true with nothing recorded. The value type has to match, so the text "4" isn't parsed into a
// number, and an item without a value is a mismatch too. An unknown name is refused without a
// message.
const SetCase kSetCases[] = {
    {"NewValue", Item<DoubleValue>(L"Width", 4.0), true, 4.0, 1, {}},
    {"EqualValue", Item<DoubleValue>(L"Width", 2.5), true, 2.5, 0, {}},
    {"OtherType", Item<StringValue>(L"Width", L"4"), false, 2.5, 0, {"ParamterType doesn't match!"}},
    {"NoValue",
     std::make_shared<AParameterItem>(L"Width", nullptr, AdParamDef()),
     false,
     2.5,
     0,
     {"ParamterType doesn't match!"}},
    {"UnknownName", Item<DoubleValue>(L"Depth", 4.0), false, 2.5, 0, {}},
};

// The last argument turns each case into a test name. GoogleTest needs those names to be unique
// within the suite, so two rows must not produce the same one.
INSTANTIATE_TEST_SUITE_P(Table, GenericSetParameter, ::testing::ValuesIn(kSetCases), CaseName());

// The base's parameters still go through the base: a new name is recorded with the name's hint.
TEST(GenericElement, SetParameterPassesTheNameToTheBase)
{
    Filed f;
    AUndoTransaction transaction(&f.document, L"Modify Parameter");
    transaction.Start();
    EXPECT_TRUE(f.element->SetParameter(Item<StringValue>(L"Name", L"Plate")));
    EXPECT_EQ(f.element->GetName(), L"Plate");
    EXPECT_EQ(transaction.GetUndoGroup()->GetSize(), 1);
    transaction.Commit();
}

namespace
{

// A script service whose engines act by the script text: "veto" clears the context's verdict, "fail"
// reports a failed run, anything else accepts. It keeps what the last run saw.
class VerdictService : public AScriptService
{
public:
    // The language strings in the test must equal this name for the service to be found, and
    // TearDown removes the service by it.
    VerdictService() { SetName(L"Verdict"); }
    // Each engine holds a reference to the service and writes its findings there, so they outlast
    // the engine, and the engine must not outlive the service.
    std::shared_ptr<AScriptEngine> CreateEngine() override
    {
        struct Engine : AScriptEngine
        {
            explicit Engine(VerdictService& service) : m_Service(service) {}
            bool Execute(const std::shared_ptr<AScriptContext>& context) override
            {
                ++m_Service.runs;
                // Only a parameter context carries an item and a set; with another kind the cast
                // gives null and the saved pointers stay as they were.
                auto* parameter = dynamic_cast<AParameterScriptContext*>(context.get());
                if (parameter)
                {
                    m_Service.sawItem = parameter->m_pParameterItem;
                    m_Service.sawSet = parameter->m_pParameterSet;
                }
                const std::wstring& text = context->m_pContent->m_Content;
                // Only "veto" touches the verdict. Accepting and failing scripts leave it as it
                // came, so the true expected for them rests on a context whose verdict starts as
                // true.
                if (text == L"veto")
                    context->m_bResult = false;
                // The return value tells whether the run worked and is separate from the verdict:
                // "veto" returns true here, with the verdict false.
                return text != L"fail";
            }
            VerdictService& m_Service;
        };
        return std::make_shared<Engine>(*this);
    }
    int runs = 0;
    std::shared_ptr<AParameterItem> sawItem;
    std::shared_ptr<AParameterItemSet> sawSet;
};

class ParameterScript : public ::testing::Test
{
protected:
    // The registration is global, so it has to be undone after each test. If it fails, GoogleTest
    // skips the test body but still runs TearDown.
    void SetUp() override { ASSERT_TRUE(AScriptServiceManager::Instance().AddObject(service)); }
    void TearDown() override { AScriptServiceManager::Instance().RemoveObject(service->GetName()); }
    std::shared_ptr<VerdictService> service = std::make_shared<VerdictService>();
};

} // namespace

TEST_F(ParameterScript, TheScriptsVerdictDecidesAndAFailedRunAccepts)
{
    struct Case
    {
        const char* what;
        std::wstring language;
        std::wstring text;
        bool verdict;
        int runs;
        std::vector<std::string> logged;
    };
    // Without a script text nothing runs and the change is accepted. A failed run accepts as well
    // but logs a message. For a language that no service answers to, three messages follow each
    // other, from the missing service up to the failed run, and the veto text has no effect.
    const Case cases[] = {
        {"empty script", L"", L"", true, 0, {}},
        {"language without text", L"Verdict", L"", true, 0, {}},
        {"accepting script", L"Verdict", L"accept", true, 1, {}},
        {"vetoing script", L"Verdict", L"veto", false, 1, {}},
        {"failing run", L"Verdict", L"fail", true, 1, {"Failed to Run Script!"}},
        {"unknown language",
         L"Nowhere",
         L"veto",
         true,
         0,
         {"Can't find script service!", "Script Engine is NULL", "Failed to Run Script!"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One service serves all rows, so the count starts over for each; otherwise the vetoing
        // row would find 2 after the accepting one.
        service->runs = 0;
        AGenericElement element;
        element.GetScriptContent()->m_Language = c.language;
        element.GetScriptContent()->m_Content = c.text;
        auto set = std::make_shared<AParameterItemSet>();
        const auto item = Item<DoubleValue>(L"Width", 3.0);
        LogCapture log;
        EXPECT_EQ(element.OnParameterChange(item, set), c.verdict);
        EXPECT_EQ(service->runs, c.runs);
        EXPECT_TRUE(LoggedExactly(log, c.logged, LOG_CRITICAL));
        // The service keeps the pointers of an earlier row when nothing ran, so they are compared
        // only after a run.
        if (c.runs)
        {
            EXPECT_EQ(service->sawItem, item);
            EXPECT_EQ(service->sawSet, set);
        }
    }
}

TEST(TypeElement, StableAndTypeGuidAreAnsweredButNotListed)
{
    ATypeElement type;
    type.SetTypeGuid(L"1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    type.SetStable(true);
    auto set = std::make_shared<AParameterItemSet>();
    type.ListParameters(set);
    // Neither id is in the list, yet GetParameter answers both below: code that walks the list
    // won't see them and has to ask by id.
    EXPECT_EQ(set->FindParameter(ATypeElement::Stable), nullptr);
    EXPECT_EQ(set->FindParameter(ATypeElement::TypeGuid), nullptr);

    const auto stable = type.GetParameter(L"Stable");
    ASSERT_NE(stable, nullptr);
    EXPECT_EQ(stable->GetValueType(), AValue::VT_BOOL);
    EXPECT_TRUE(stable->GetTypedValue<BoolValue>());
    const auto guid = type.GetParameter(L"TypeGuid");
    ASSERT_NE(guid, nullptr);
    EXPECT_EQ(guid->GetStringValue(), L"1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    EXPECT_FALSE(guid->GetParamDef().IsVisible());
    EXPECT_EQ(type.GetParameter(L"Other"), nullptr);
}

// "Stable" is recorded for undo with hint 1 when it changes, "TypeGuid" never; an item of the wrong
// type is refused.
TEST(TypeElement, StableIsRecordedForUndoAndTypeGuidIsNot)
{
    ADocument document;
    auto type = std::make_shared<ATypeElement>();
    document.AddElement(type, false);
    AUndoTransaction transaction(&document, L"Modify Parameter");
    transaction.Start();
    LogCapture log;

    // The GUID changes at once while the open transaction stays empty, which is why the Undo at
    // the end leaves it alone.
    EXPECT_TRUE(type->SetParameter(Item<StringValue>(L"TypeGuid", L"guid-1")));
    EXPECT_EQ(type->GetTypeGuid(), L"guid-1");
    EXPECT_EQ(transaction.GetUndoGroup()->GetSize(), 0);

    // A new type element isn't stable, so false equals the current value and is accepted with
    // nothing recorded.
    EXPECT_TRUE(type->SetParameter(Item<BoolValue>(L"Stable", false)));
    EXPECT_EQ(transaction.GetUndoGroup()->GetSize(), 0);
    EXPECT_TRUE(type->SetParameter(Item<BoolValue>(L"Stable", true)));
    EXPECT_TRUE(type->IsStable());
    ASSERT_EQ(transaction.GetUndoGroup()->GetSize(), 1);
    const auto* modify =
        dynamic_cast<const AUndoModifyElement*>(transaction.GetUndoGroup()->GetItems().front().get());
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->GetHints(), 1u);
    EXPECT_FALSE(modify->GetItem()->GetTypedValue<BoolValue>());

    // Both items have a known id and the wrong value type; each is refused with one message and
    // leaves its member alone.
    EXPECT_FALSE(type->SetParameter(Item<StringValue>(L"Stable", L"no")));
    EXPECT_FALSE(type->SetParameter(Item<BoolValue>(L"TypeGuid", true)));
    EXPECT_TRUE(
        LoggedExactly(log, {"ParamterType doesn't match!", "ParamterType doesn't match!"}, LOG_CRITICAL));
    EXPECT_TRUE(type->IsStable());
    EXPECT_EQ(type->GetTypeGuid(), L"guid-1");
    transaction.Commit();

    document.GetUndoManager()->Undo();
    EXPECT_FALSE(type->IsStable());
    EXPECT_EQ(type->GetTypeGuid(), L"guid-1");
    document.GetUndoManager()->Redo();
    EXPECT_TRUE(type->IsStable());
}

// A type element with parameters, a script, the flag and a GUID reads back into a fresh element and
// re-saves to the same text; copies share the set and the script.
TEST(TypeElement, XmlFormKeepsEverythingAndReadsBackToTheSameText)
{
    ATypeElement type;
    type.SetName(L"Bolt");
    type.SetStable(true);
    type.SetTypeGuid(L"9a1c3f0e-5b7d-4e21-8f6a-0c2d4e6f8a1b");
    type.GetParameters()->AddParameter(Item<DoubleValue>(L"Length", 12.5));
    type.GetParameters()->AddParameter(Item<StringValue>(L"Thread", L"M6 fine"));
    type.GetScriptContent()->m_Language = L"Lua";
    type.GetScriptContent()->m_Content = L"if theParameterItem then theContext:Succeed() end";

    const std::string text = ObjectText(type);
    // The id is -1 because this element isn't filed in a document. The matched text also fixes the
    // nesting: one node per class, in order from base to derived.
    EXPECT_NE(
        text.find("<AElement><m_ObjectId type=\"AObjectId\">-1</m_ObjectId><m_Name type=\"AString\">Bolt"
                  "</m_Name></AElement><AGenericElement><m_pParameters type=\"AParameterItemSet\">"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("</AGenericElement><ATypeElement><m_Stable type=\"bool\">1</m_Stable><m_TypeGuid "
                        "type=\"AString\">9a1c3f0e-5b7d-4e21-8f6a-0c2d4e6f8a1b</m_TypeGuid></ATypeElement>"),
              std::string::npos)
        << text;

    ATypeElement read;
    ASSERT_TRUE(ReadObjectText(text, read));
    EXPECT_TRUE(read.IsStable());
    EXPECT_EQ(read.GetTypeGuid(), type.GetTypeGuid());
    EXPECT_EQ(read.GetScriptContent()->m_Content, type.GetScriptContent()->m_Content);
    EXPECT_EQ(Number(read, L"Length"), 12.5);
    // Comparing the whole text also covers what the checks above don't name, such as the Thread
    // parameter and the script language.
    EXPECT_EQ(ObjectText(read), text);

    // The copy constructor copies the pointers, so a parameter changed through the copy's set
    // changes the type as well.
    const ATypeElement copy(type);
    EXPECT_EQ(copy.GetParameters(), type.GetParameters());
    EXPECT_EQ(copy.GetScriptContent(), type.GetScriptContent());
}

// Missing nodes leave the members as they were.
TEST(TypeElement, ReadingAnElementWithoutItsOwnNodesKeepsItsMembers)
{
    ATypeElement type;
    type.SetStable(true);
    type.GetParameters()->AddParameter(Item<DoubleValue>(L"Length", 1.0));
    // The input has an AElement node but none for AGenericElement or ATypeElement. The name is
    // therefore replaced with Nut, while the flag and Length keep what was set before reading.
    ASSERT_TRUE(ReadObjectText("<Root><Object type=\"ATypeElement\"><AObject/><AElement><m_Name "
                               "type=\"AString\">Nut</m_Name></AElement></Object></Root>",
                               type));
    EXPECT_EQ(type.GetName(), L"Nut");
    EXPECT_TRUE(type.IsStable());
    EXPECT_EQ(Number(type, L"Length"), 1.0);
}
