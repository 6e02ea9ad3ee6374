// Undo and redo: a Delete as a user makes it, and the transaction and manager edge cases.
#include "DataCoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymDataCore/AAtomRelation.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUndoAddElement.h>
#include <ZymDataCore/AUndoItemGroup.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoModifyElement.h>
#include <ZymDataCore/AUndoRemoveElement.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>

#include <functional>

using namespace ZymTest;

namespace
{

// "id:name" of every element, in id order.
std::string Contents(const ADocument& document)
{
    // Walks the ids from 100001 up to the document's counter, inclusive, and skips those with no
    // element, so a removed element shows as a gap: "100002:Box 100004:B". Names are narrowed
    // character by character, which suits plain ASCII names only.
    std::string text;
    for (long id = 100001; id <= document.GetId(); ++id)
        if (const std::shared_ptr<AElement> element = document.FindElement(id))
            text += (text.empty() ? "" : " ") + std::to_string(id) + ":" +
                    std::string(element->GetName().begin(), element->GetName().end());
    return text;
}

std::shared_ptr<AElement> Named(const std::wstring& name)
{
    auto element = std::make_shared<AElement>();
    element->SetName(name);
    return element;
}

// The ids that depend on the given element through one kind of relation: for type 100002 and
// InstanceOf, the device 100003 made from it.
const std::set<AObjectId>& Dependents(const ADocument& document, long id, AAtomRelation::Enum kind)
{
    return document.GetElementRelation(id).GetDependency(kind);
}

} // namespace

// A device instance of a type, with a connector plugged into it; the user deletes the device.
TEST(Undo, DeleteTakesTypeAndConnectorAndUndoRedoReplayIt)
{
    ADocument document;
    document.New();
    // Ids are handed out in the order of adding. The new document already holds 100001, so the
    // type becomes 100002, the device 100003 and the connector 100004; the ids written into the
    // constructors below rely on that order.
    auto type = std::make_shared<CountingType>();
    auto device = std::make_shared<LinkedInstance>(100002);
    auto connector =
        std::make_shared<LinkedInstance>(AObjectId::InvalidObjectId, std::vector<AObjectId>{100003});
    {
        // Recording is off in this block, so the undo list later holds the deletion alone.
        AUndoSetter setter(&document);
        document.AddElement(type, true);
        document.AddElement(device, true);
        document.AddElement(connector, true);
    }
    AUndoManager& undo = *document.GetUndoManager();
    EventRecorder events(&document);
    LogCapture log;
    {
        AUndoTransaction transaction(&document, L"Delete");
        transaction.Start();
        // One call removes three elements: the device, its type, which has no other instance, and
        // the connector plugged into the device.
        document.RemoveElement(100003, true);
        transaction.Commit();
    }
    // The type goes as well, but silently, so only two removals are seen.
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"remove 100003 found", "remove 100004 found"}));
    EXPECT_EQ(Contents(document), "100001:");
    EXPECT_EQ(TableIds(document, ASystemId::TypeElementTable), "");
    EXPECT_EQ(TableIds(document, ASystemId::InstanceElementTable), "");
    ASSERT_EQ(undo.GetUndoList().size(), 1u);
    const auto* step = dynamic_cast<const AUndoItemGroup*>(undo.GetUndoList().back().get());
    ASSERT_NE(step, nullptr);
    std::vector<std::string> recorded;
    for (const auto& item : step->GetItems())
    {
        const auto* removal = dynamic_cast<const AUndoRemoveElement*>(item.get());
        ASSERT_NE(removal, nullptr);
        recorded.push_back(std::to_string(long(removal->GetElement()->GetId())) +
                           (removal->GetAnnounce() ? " announced" : " silent"));
    }
    // The items stand in the order of removal, each with its own announce flag. Undo walks them
    // backwards and redo forwards, which gives the event orders expected below.
    EXPECT_EQ(recorded, (std::vector<std::string>{"100003 announced", "100002 silent", "100004 announced"}));

    events.Clear();
    undo.Undo();
    // Each replayed item ends with an "update-document". The second of the two in a row belongs to
    // the type, whose return is silent.
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"add 100004", "update-document", "update-document",
                                                        "add 100003", "update-document"}));
    // The step keeps the elements themselves, so the same objects come back under their old ids,
    // not copies.
    EXPECT_EQ(document.FindElement(100002), type);
    EXPECT_EQ(document.FindElement(100003), device);
    EXPECT_EQ(document.FindElement(100004), connector);
    // Putting elements back uses up no new ids.
    EXPECT_EQ(long(document.GetId()), 100004);
    EXPECT_EQ(TableIds(document, ASystemId::TypeElementTable), "100002");
    EXPECT_EQ(TableIds(document, ASystemId::InstanceElementTable), "100003 100004");
    // The relations are rebuilt although the connector returned before the device it is plugged
    // into.
    EXPECT_EQ(Dependents(document, 100002, AAtomRelation::InstanceOf), std::set<AObjectId>{100003});
    EXPECT_EQ(Dependents(document, 100003, AAtomRelation::ConnectedTo), std::set<AObjectId>{100004});
    EXPECT_TRUE(undo.GetUndoList().empty());
    EXPECT_EQ(undo.GetRedoList().size(), 1u);
    EXPECT_TRUE(undo.IsUndoEnabled());

    // The regenerated graph passes a type's change on again.
    document.RegenElement(type, 2u);
    // The hint travels along the relations: the type's 2 reaches the device as 2 and the connector
    // as 6, which is 2 with 4 added.
    EXPECT_EQ(device->regenerations, std::vector<unsigned int>{2});
    EXPECT_EQ(connector->regenerations, std::vector<unsigned int>{6});

    // Redo replays the three recorded removals one by one, each announced as it was recorded.
    events.Clear();
    undo.Redo();
    EXPECT_EQ(events.Lines(),
              (std::vector<std::string>{"remove 100003 found", "update-document", "update-document",
                                        "remove 100004 found", "update-document"}));
    EXPECT_EQ(Contents(document), "100001:");
    EXPECT_EQ(TableIds(document, ASystemId::TypeElementTable), "");
    EXPECT_EQ(TableIds(document, ASystemId::InstanceElementTable), "");
    // The relation of a removed element can still be asked for and is empty.
    EXPECT_TRUE(Dependents(document, 100002, AAtomRelation::InstanceOf).empty());
    EXPECT_EQ(undo.GetUndoList().size(), 1u);
    EXPECT_TRUE(undo.GetRedoList().empty());
    // The capture began before the deletion, so this covers the deletion, the undo and the redo.
    EXPECT_TRUE(LoggedExactly(log, {}));
}

// Each case starts from a new document holding "Box" as 100002, added without recording, and runs
// its gestures; the document, both lists, the events and the log are checked afterwards.
struct UndoCase
{
    std::string name;
    // Transactions and setters local to this function end when it returns, so the checks
    // afterwards see what their destructors did as well.
    std::function<void(ADocument&)> run;
    std::string contents;
    size_t undoSteps;
    size_t redoSteps;
    std::vector<std::string> events;
    std::vector<std::string> log;
};

const UndoCase kUndoCases[] = {
    {"RenameUndoneAndRedone",
     [](ADocument& document)
     {
         const std::shared_ptr<AElement> box = document.FindElement(100002);
         {
             AUndoTransaction transaction(&document, L"Modify Parameter");
             transaction.Start();
             // The rename itself raises no event here; the two pairs expected below come from the
             // undo and the redo.
             box->SetName(L"Lid");
             transaction.Commit();
         }
         AUndoManager& undo = *document.GetUndoManager();
         undo.Undo();
         EXPECT_EQ(box->GetName(), L"Box");
         undo.Redo();
         // A replay swaps values between step and element. After the undo the step holds "Lid";
         // after the redo it is back on the undo list holding "Box", ready to be undone again.
         const auto& group = dynamic_cast<const AUndoItemGroup&>(*undo.GetUndoList().back());
         const auto& modify = dynamic_cast<const AUndoModifyElement&>(*group.GetItems().front());
         EXPECT_EQ(modify.GetItem()->GetStringValue(), L"Box");
     },
     "100001: 100002:Lid",
     1,
     0,
     // Each replay announces the element's changed parameters, so that what shows them follows.
     {"update 100002 1", "property 100002", "update 100002 1", "property 100002"},
     {}},
    {"UncommittedTransactionRemovesWhatItAddedInReverse",
     [](ADocument& document)
     {
         // Without a Commit, the destructor takes back what was added, last first: 100005, 100004,
         // 100003. No step is left on either list.
         AUndoTransaction transaction(&document, L"Add");
         transaction.Start();
         for (const wchar_t* name : {L"A", L"B", L"C"})
             document.AddElement(Named(name), true);
     },
     "100001: 100002:Box",
     0,
     0,
     {"add 100003", "add 100004", "add 100005", "remove 100005 found", "update-document",
      "remove 100004 found", "update-document", "remove 100003 found", "update-document"},
     {}},
    {"NestedCommitMakesItsOwnStep",
     [](ADocument& document)
     {
         AUndoTransaction outer(&document, L"Add");
         outer.Start();
         // Passing false adds the element without an "add" event, which is why this case expects
         // no events.
         document.AddElement(Named(L"A"), false);
         {
             AUndoTransaction inner(&document, L"Copy A");
             inner.Start();
             document.AddElement(Named(L"B"), false);
             document.AddElement(Named(L"C"), false);
             // The inner group goes on the undo list at once and does not join the outer one.
             inner.Commit();
         }
         outer.Commit();
         const AUndoManager::StepList& steps = document.GetUndoManager()->GetUndoList();
         ASSERT_EQ(steps.size(), 2u);
         // The inner step was committed first and so stands in front with B and C; the outer one
         // follows with A alone.
         EXPECT_EQ(dynamic_cast<const AUndoItemGroup&>(*steps.front()).GetSize(), 2);
         EXPECT_EQ(dynamic_cast<const AUndoItemGroup&>(*steps.back()).GetSize(), 1);
     },
     "100001: 100002:Box 100003:A 100004:B 100005:C",
     2,
     0,
     {},
     {}},
    {"CommitWithRecordingOffAddsNothing",
     [](ADocument& document)
     {
         AUndoTransaction transaction(&document, L"Add");
         transaction.Start();
         document.AddElement(Named(L"A"), false);
         // A commit while recording is off drops the group but not its work: A stays in the
         // document and cannot be undone.
         document.GetUndoManager()->EnableUndo(false);
         transaction.Commit();
         // The shared checks expect recording to be on when a case ends.
         document.GetUndoManager()->EnableUndo(true);
     },
     "100001: 100002:Box 100003:A",
     0,
     0,
     {},
     {}},
    {"RecordingOutsideATransactionEmptiesTheRedoList",
     [](ADocument& document)
     {
         {
             AUndoTransaction transaction(&document, L"Add");
             transaction.Start();
             document.AddElement(Named(L"A"), false);
             transaction.Commit();
         }
         document.GetUndoManager()->Undo();
         EXPECT_EQ(document.GetUndoManager()->GetRedoList().size(), 1u);
         // With no transaction open the change is made but cannot be recorded, which is logged,
         // and the redo list is emptied. B becomes 100004, because undoing A did not give 100003
         // back.
         document.AddElement(Named(L"B"), false);
     },
     "100001: 100002:Box 100004:B",
     0,
     0,
     {"update-document"},
     {"Transaction is empty!"}},
    // The transaction's element 100003 is gone with the close; the new document's 100002 stays.
    {"CloseDuringAnOpenTransactionThenNew",
     [](ADocument& document)
     {
         AUndoTransaction transaction(&document, L"Move");
         transaction.Start();
         document.AddElement(Named(L"A"), false);
         document.Close();
         // Numbering starts over in the new document, so Fresh gets 100002, an id that was Box's
         // before the close.
         document.New();
         // Declared last, the setter is destroyed first, so recording is on again when the
         // transaction ends. The close has emptied the transaction stack by then, hence the logged
         // message.
         AUndoSetter setter(&document);
         document.AddElement(Named(L"Fresh"), false);
     },
     "100001: 100002:Fresh",
     0,
     0,
     {"close", "close", "add 100001"},
     {"Transaction Stack is empty!"}},
    // A transaction lost by a close ends while a newer one is open: the newer one stays in charge.
    {"LostTransactionEndsDuringANewerOne",
     [](ADocument& document)
     {
         // Held by pointer so that it can end before the newer transaction, against the usual
         // order of scopes.
         auto lost = std::make_unique<AUndoTransaction>(&document, L"Move");
         lost->Start();
         document.AddElement(Named(L"A"), false);
         document.Close();
         document.New();
         AUndoTransaction transaction(&document, L"Add");
         transaction.Start();
         // Ending the lost transaction must not take the newer one's group off the stack;
         // otherwise Fresh would not be recorded and the expected single step would be missing.
         lost.reset();
         document.AddElement(Named(L"Fresh"), false);
         transaction.Commit();
     },
     "100001: 100002:Fresh",
     1,
     0,
     {"close", "close", "add 100001"},
     {}},
};

class UndoEdgeCase : public ::testing::TestWithParam<UndoCase>
{
};

TEST_P(UndoEdgeCase, LeavesDocumentListsAndLog)
{
    const UndoCase& c = GetParam();
    ADocument document;
    document.New();
    {
        AUndoSetter setter(&document);
        document.AddElement(Named(L"Box"), false);
    }
    EventRecorder events(&document);
    LogCapture log;
    // A failed ASSERT inside a case returns from that case only; the checks below still run.
    c.run(document);
    EXPECT_EQ(Contents(document), c.contents);
    EXPECT_EQ(document.GetUndoManager()->GetUndoList().size(), c.undoSteps);
    EXPECT_EQ(document.GetUndoManager()->GetRedoList().size(), c.redoSteps);
    EXPECT_TRUE(document.GetUndoManager()->IsUndoEnabled());
    EXPECT_EQ(events.Lines(), c.events);
    EXPECT_TRUE(LoggedExactly(log, c.log));
}

INSTANTIATE_TEST_SUITE_P(Table, UndoEdgeCase, ::testing::ValuesIn(kUndoCases), CaseName());

namespace
{

typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;

// An element whose parameter "Label" is the very item it was last given, as an element keeping its
// parameter items in a set does; GetParameter hands out copies.
class KeepingElement : public AElement
{
public:
    KeepingElement()
        : label(
              std::make_shared<AParameterItem>(L"Label", std::make_shared<StringValue>(L"one"), AdParamDef()))
    {
    }
    bool SetParameter(const std::shared_ptr<AParameterItem>& item) override
    {
        if (item->GetId() != L"Label")
            return AElement::SetParameter(item);
        // Must come before the assignment: label still holds the old item here, so the old value
        // is what gets recorded. The 2 is the hint stored with it, which comes back in
        // regenerations on each replay.
        PreModifyParameter(L"Label", 2);
        label = item;
        return true;
    }
    std::shared_ptr<AParameterItem> GetParameter(const std::wstring& id) const override
    {
        // A copy keeps a recorded value apart from label, so changing one does not change the
        // other.
        return id == L"Label" ? std::make_shared<AParameterItem>(*label) : AElement::GetParameter(id);
    }
    // Only notes the hints, so a test can count the regenerations and see what each was given.
    void Regenerate(unsigned int hints) override { regenerations.push_back(hints); }

    std::shared_ptr<AParameterItem> label;
    std::vector<unsigned int> regenerations;
};

} // namespace

// Undoing a parameter change: the element takes the old value even when it keeps the item it is
// given, and the step keeps the value to redo with; the element regenerates with the stored hints.
TEST(Undo, ModifyStepSwapsValuesWithAnElementThatKeepsItsItems)
{
    ADocument document;
    auto element = std::make_shared<KeepingElement>();
    {
        AUndoSetter setter(&document);
        document.AddElement(element, false);
    }
    {
        AUndoTransaction transaction(&document, L"Modify Parameter");
        transaction.Start();
        element->SetParameter(
            std::make_shared<AParameterItem>(L"Label", std::make_shared<StringValue>(L"two"), AdParamDef()));
        transaction.Commit();
    }
    AUndoManager& undo = *document.GetUndoManager();
    // Three replays in a row show that the swap holds in both directions. If the step went on
    // writing into the item it had handed over, label would change with it, since this element
    // keeps that very item.
    undo.Undo();
    EXPECT_EQ(element->label->GetStringValue(), L"one");
    undo.Redo();
    EXPECT_EQ(element->label->GetStringValue(), L"two");
    undo.Undo();
    EXPECT_EQ(element->label->GetStringValue(), L"one");
    // One entry per replay; the direct SetParameter above adds none.
    EXPECT_EQ(element->regenerations, (std::vector<unsigned int>{2, 2, 2}));
}

// Misuse is reported and changes nothing; a step whose element or parameter is gone still moves.
TEST(Undo, MisuseAssertsAndLeavesTheState)
{
    ADocument document;
    auto element = std::make_shared<KeepingElement>();
    // Without New the document starts empty, so this element becomes 100001, the id used further
    // down.
    document.AddElement(element, false);
    AUndoManager& undo = *document.GetUndoManager();
    LogCapture log;
    {
        AUndoTransaction transaction(&document, L"Add");
        // Add, Commit and Abort before Start are each refused with "Not Start!", which makes the
        // three equal messages expected below.
        transaction.Add(std::make_shared<AUndoAddElement>(Named(L"A"), false));
        transaction.Commit();
        transaction.Abort();
        transaction.Start();
        const std::shared_ptr<AUndoItemGroup> group = transaction.GetUndoGroup();
        // A second Start is reported and keeps the group already open.
        transaction.Start();
        EXPECT_EQ(transaction.GetUndoGroup(), group);
        // The group is empty, so committing it closes the transaction without adding a step. That
        // leaves nothing open for the Pop that follows, which is reported too.
        transaction.Commit();
        undo.Pop();
    }
    EXPECT_TRUE(LoggedExactly(
        log, {"Not Start!", "Not Start!", "Not Start!", "Start already", "Transaction Stack is empty!"},
        LOG_CRITICAL));
    EXPECT_TRUE(undo.GetUndoList().empty());

    // Both lists are empty here, and what these calls may log is cleared before the next check.
    undo.Undo();
    undo.Redo();
    log.Clear();
    const auto item =
        std::make_shared<AParameterItem>(L"Gone", std::make_shared<StringValue>(L"x"), AdParamDef());
    // Added straight to the manager, each item is a step of its own. The first names an existing
    // element that lacks the parameter "Gone", the second an element that does not exist. Undo
    // takes the last one first, so the missing element is reported before the missing parameter.
    undo.Add(std::make_shared<AUndoModifyElement>(100001, item, 2), false);
    undo.Add(std::make_shared<AUndoModifyElement>(100077, item, 2), false);
    undo.Undo();
    undo.Undo();
    EXPECT_TRUE(
        LoggedExactly(log, {"Can't find element in Undo!", "Can't find element paramter"}, LOG_CRITICAL));
    // Both steps moved to the redo list although neither could change anything.
    EXPECT_EQ(undo.GetRedoList().size(), 2u);
    EXPECT_TRUE(element->regenerations.empty());

    // A setter ends with recording on, whatever it was before.
    undo.EnableUndo(false);
    {
        AUndoSetter setter(&undo);
        EXPECT_FALSE(undo.IsUndoEnabled());
    }
    EXPECT_TRUE(undo.IsUndoEnabled());
}

// A transaction that outlives its document touches nothing when it ends.
TEST(Undo, TransactionOutlivingItsDocumentEndsQuietly)
{
    auto document = std::make_unique<ADocument>();
    AUndoTransaction transaction(document.get(), L"Move");
    transaction.Start();
    document->AddElement(Named(L"A"), true);
    // Created after the add, so the list stays empty unless destroying the document or ending the
    // transaction raises something.
    EventRecorder events;
    LogCapture log;
    // The transaction was started on this document, and its destruction ends it. The Commit below
    // therefore finds it not started and reports that, without reaching for the document.
    document.reset();
    transaction.Commit();
    EXPECT_TRUE(LoggedExactly(log, {"Not Start!"}, LOG_CRITICAL));
    EXPECT_TRUE(events.Lines().empty());
}
