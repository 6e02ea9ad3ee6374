// The document: its birth, New and Close, filing and removing elements, ids, and regeneration.
#include "DataCoreTestUtil.h"

#include <ZymDataCore/ACloseDocumentEvent.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>

#include <functional>
#include <memory>

using namespace ZymTest;

// Construction alone leaves the counter at 100000 and makes no database view; that comes with New.
// The tables sit under fixed negative ids, apart from the element numbers that start at 100001.
TEST(Document, NewDocumentHoldsItsFourEmptySystemTablesAndNoElement)
{
    ADocument document;
    EXPECT_EQ(long(document.GetId()), 100000);
    const std::pair<AObjectId, const wchar_t*> tables[] = {{-103, L"ATypeElementTable"},
                                                           {-102, L"AInstanceElementTable"},
                                                           {-101, L"AStyleElementTable"},
                                                           {-100, L"ADBViewTable"}};
    for (const auto& t : tables)
    {
        const std::shared_ptr<AElementTable> table = document.FindTable(t.first);
        // An assertion that ends the test, because the next lines dereference the table.
        ASSERT_NE(table, nullptr) << long(t.first);
        EXPECT_EQ(table->GetRuntimeClassId().GetName(), t.second);
        EXPECT_EQ(table->GetId(), t.first);
        EXPECT_EQ(table->GetName(), L"NoName");
        EXPECT_EQ(table->GetDocument(), &document);
        EXPECT_TRUE(table->GetElementIds().empty());
    }
    // The misses lie around the valid ranges: -104 is one below the lowest table id, -1 is the id
    // of an object that has not been given one, and 100001 is the next number, not yet drawn.
    EXPECT_EQ(document.FindTable(-104), nullptr);
    EXPECT_EQ(document.FindTable(-1), nullptr);
    EXPECT_EQ(document.FindTable(100001), nullptr);
    EXPECT_EQ(document.FindElement(100001), nullptr);
    // Tables are not elements: -100 names a table here, yet the element lookup does not return it.
    EXPECT_EQ(document.FindElement(-100), nullptr);
}

// The document a user gets: close, then the database view 100001 announced, unrecorded (no
// transaction is asked for); numbering goes on.
TEST(Document, NewAddsTheDatabaseViewAfterTheCloseEvent)
{
    ADocument document;
    // The recorder must be attached before New, or the two events checked below would be missed.
    EventRecorder events(&document);
    LogCapture log;
    document.New();
    // New closes first, even on a document that was just constructed, and adds the view
    // afterwards. An observer that drops its state on close therefore does not lose the view.
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"close", "add 100001"}));
    EXPECT_TRUE(LoggedExactly(log, {}));

    const std::shared_ptr<AElement> view = document.FindElement(100001);
    // A dynamic_cast of a null pointer gives null, so this one check catches both a missing view
    // and an element of another class.
    ASSERT_NE(dynamic_cast<ADBView*>(view.get()), nullptr);
    EXPECT_EQ(view->GetDocument(), &document);
    EXPECT_EQ(long(view->GetId()), 100001);
    EXPECT_EQ(TableIds(document, ASystemId::DBViewTable), "100001");
    EXPECT_EQ(long(document.GetId()), 100001);
    // The view must not become a step the user can undo, and undo has to be enabled when New
    // returns.
    EXPECT_TRUE(document.GetUndoManager()->GetUndoList().empty());
    EXPECT_TRUE(document.GetUndoManager()->IsUndoEnabled());

    // The counter holds the last number handed out. It stands at 100001 after New, so the two
    // additions get 100002 and 100003, drawn from one sequence whatever the kind of element.
    EXPECT_EQ(long(document.AddElement(std::make_shared<AElement>(), true)), 100002);
    EXPECT_EQ(long(document.AddElement(std::make_shared<ProbeType>(), true)), 100003);
    EXPECT_EQ(long(document.GetId()), 100003);
    // The plain element 100002 is filed in the document but belongs to no type table, so the list
    // holds the second addition alone.
    EXPECT_EQ(TableIds(document, ASystemId::TypeElementTable), "100003");
    ExpectMatchesGolden(DocumentText(document), "NewDocumentWithTwoElements.xml");
}

// The flag of AddElement decides about the event only. A silent addition still files the element
// and uses up a number, which is why the announced one is 100002.
TEST(Document, FreshDocumentNumbersFrom100001AndAnnouncesOnlyWhenAsked)
{
    ADocument document;
    EventRecorder events(&document);
    auto first = std::make_shared<AElement>();
    auto second = std::make_shared<AElement>();
    EXPECT_EQ(long(document.AddElement(first, false)), 100001);
    EXPECT_EQ(long(document.AddElement(second, true)), 100002);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"add 100002"});
    EXPECT_EQ(document.FindElement(100001), first);
    EXPECT_EQ(document.FindElement(100002), second);
    EXPECT_EQ(first->GetDocument(), &document);
}

// A removed element still points to its document; adding it back keeps its id and leaves the counter.
TEST(Document, ReAddingAnElementKeepsItsId)
{
    ADocument document;
    document.New();
    auto style = std::make_shared<ProbeStyle>();
    // The view has 100001, so these three additions get 100002, 100003 and 100004. With the style
    // in the middle, its id differs from the counter, and a newly drawn number would show when it
    // is added back.
    document.AddElement(std::make_shared<AElement>(), false);
    document.AddElement(style, false);
    document.AddElement(std::make_shared<AElement>(), false);
    EXPECT_EQ(TableIds(document, ASystemId::StyleElementTable), "100003");

    document.RemoveElement(100003, false);
    EXPECT_EQ(document.FindElement(100003), nullptr);
    EXPECT_EQ(style->GetDocument(), &document);
    EXPECT_EQ(TableIds(document, ASystemId::StyleElementTable), "");

    EXPECT_EQ(long(document.AddElement(style, true)), 100003);
    EXPECT_EQ(document.FindElement(100003), style);
    EXPECT_EQ(long(document.GetId()), 100004);
    EXPECT_EQ(TableIds(document, ASystemId::StyleElementTable), "100003");
}

// An element of another document keeps its id; filed under a free id it now belongs here.
TEST(Document, ElementOfAnotherDocumentKeepsItsId)
{
    ADocument other;
    auto moved = std::make_shared<ProbeInstance>();
    // Document and id are set by hand, so the element looks as if it came from the other document
    // without having been filed there.
    moved->SetDocument(&other);
    moved->SetId(100050);
    ADocument document;
    document.New();
    EXPECT_EQ(long(document.AddElement(moved, false)), 100050);
    EXPECT_EQ(moved->GetDocument(), &document);
    EXPECT_EQ(TableIds(document, ASystemId::InstanceElementTable), "100050");
    // A foreign id does not raise the counter, so a number still to be drawn may already be taken.
    // The case FreshElementOnATakenNumber below covers that collision.
    EXPECT_EQ(long(document.GetId()), 100001);
}

// Refused additions. Each starts from a new document (database view 100001) holding an element of
// another document filed under 100002; the document stays as it was apart from the counter.
struct RefusedCase
{
    std::string name;
    // Builds the element to be refused. It receives the second document so that a case can make
    // its element belong there, and it may return null.
    std::function<std::shared_ptr<AElement>(ADocument& other)> make;
    const char* message;
    // The counter after the refused call: 100001 where the refusal comes before a number is drawn,
    // 100002 where the number was drawn and is not given back.
    long counterAfter;
};

const RefusedCase kRefusedCases[] = {
    {"NoElement", [](ADocument&) { return std::shared_ptr<AElement>(); }, "Element is NULL!", 100001},
    {"ElementOfAnotherDocumentWithoutId",
     [](ADocument& other)
     {
         // The id stays at its default of -1. Since the element already has a document it is not
         // given a fresh number, and -1 is refused as an id to file under.
         auto element = std::make_shared<AElement>();
         element->SetDocument(&other);
         return element;
     },
     "Invalid Element Id", 100001},
    {"ElementOfAnotherDocumentOnATakenId",
     [](ADocument& other)
     {
         auto element = std::make_shared<AElement>();
         element->SetDocument(&other);
         // 100001 is the number of the database view that New added to the document under test, so
         // this id is taken.
         element->SetId(100001);
         return element;
     },
     "Element already exists!", 100001},
    // A fresh element draws the next number, which the foreign element holds already.
    {"FreshElementOnATakenNumber", [](ADocument&) { return std::make_shared<ProbeType>(); },
     "Element already exists!", 100002},
};

class RefusedAddition : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedAddition, AssertsAndLeavesTheDocument)
{
    const RefusedCase& c = GetParam();
    ADocument other;
    ADocument document;
    document.New();
    auto foreign = std::make_shared<AElement>();
    // Filing this element under 100002 leaves the counter at 100001. The next fresh element
    // therefore draws 100002 and runs into it, which the last case relies on.
    foreign->SetDocument(&other);
    foreign->SetId(100002);
    ASSERT_EQ(long(document.AddElement(foreign, false)), 100002);
    const std::string before = DocumentText(document);
    const std::shared_ptr<AElement> element = c.make(other);
    // Remembered to show that a refused element is not taken over by the document. The owner is
    // null for the fresh element, and the null check is for the case without any element.
    ADocument* const owner = element ? element->GetDocument() : nullptr;

    // Recorder and log start after the setup, so that the events and messages of New and of the
    // foreign element do not count.
    EventRecorder events;
    LogCapture log;
    // The event is asked for on purpose: a refused addition must stay silent even then.
    const AObjectId id = document.AddElement(element, true);
    EXPECT_TRUE(FailedWith(id == AObjectId::InvalidObjectId, log, {c.message}));
    EXPECT_TRUE(events.Lines().empty());
    if (element)
    {
        EXPECT_EQ(element->GetDocument(), owner);
    }
    EXPECT_EQ(long(document.GetId()), c.counterAfter);
    // The counter is the one permitted difference, so it is put back to its value at the time of
    // the first text before the two are compared. In the last case this turns 100002 into 100001.
    document.SetId(100001);
    EXPECT_EQ(DocumentText(document), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedAddition, ::testing::ValuesIn(kRefusedCases), CaseName());

// The same element filed twice is refused, and the next fresh element gets the next number.
TEST(Document, AddingAFiledElementAgainIsRefused)
{
    ADocument document;
    auto element = std::make_shared<AElement>();
    document.AddElement(element, false);
    LogCapture log;
    // The element now carries this document and the id 100001, so it keeps that id, and its own
    // entry is what makes the id taken.
    EXPECT_TRUE(FailedWith(document.AddElement(element, false) == AObjectId::InvalidObjectId, log,
                           {"Element already exists!"}));
    // The refusal drew no number, so this is 100002 and not 100003. A refused fresh element, in
    // contrast, does use one up.
    EXPECT_EQ(long(document.AddElement(std::make_shared<AElement>(), false)), 100002);
}

TEST(Document, RemoveElementAnnouncesFirstAndTakesTheElementOutOfEverything)
{
    ADocument document;
    document.New();
    auto type = std::make_shared<ProbeType>();
    document.AddElement(type, false);
    document.AddElement(std::make_shared<AElement>(), false);
    EventRecorder events(&document);

    const std::string before = DocumentText(document);
    // An unknown id and the id of a table are both ignored without an event, although one is asked
    // for. The second call must not take the view table away.
    document.RemoveElement(100009, true);
    document.RemoveElement(-100, true);
    EXPECT_EQ(DocumentText(document), before);
    EXPECT_TRUE(events.Lines().empty());

    document.RemoveElement(100002, true);
    // The event is raised while the element is still filed, so an observer can look up what is
    // about to go. By the time the call returns the lookup gives null.
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"remove 100002 found"});
    EXPECT_EQ(document.FindElement(100002), nullptr);
    EXPECT_EQ(TableIds(document, ASystemId::TypeElementTable), "");
    // Removal does not clear the element's document. An element that has a document keeps its id
    // when added, so this is what allows a removed one to return under its old number.
    EXPECT_EQ(type->GetDocument(), &document);

    events.Clear();
    document.RemoveElement(100003, false);
    EXPECT_TRUE(events.Lines().empty());
    EXPECT_EQ(document.FindElement(100003), nullptr);
    EXPECT_NE(document.FindElement(100001), nullptr);
}

TEST(Document, CloseAnnouncesOnceAndEmptiesTheDocumentKeepingItsTables)
{
    ADocument document;
    document.New();
    document.AddElement(std::make_shared<ProbeType>(), true);
    document.AddElement(std::make_shared<ProbeInstance>(), true);
    // Holding the tables keeps them alive, so a table created anew could not have the same
    // address. The pointer comparison below therefore proves that Close kept the very same
    // objects.
    std::vector<std::shared_ptr<AElementTable>> tables;
    for (long id : {-103, -102, -101, -100})
        tables.push_back(document.FindTable(id));

    EventRecorder events(&document);
    document.Close();
    // One close event stands for the whole content: the view and the two elements go without a
    // remove event each.
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"close"});
    EXPECT_EQ(long(document.GetId()), 100000);
    for (long id : {100001, 100002, 100003})
        EXPECT_EQ(document.FindElement(id), nullptr);
    // The index follows the order in which the vector was filled, so both loops must list the ids
    // in the same order.
    int i = 0;
    for (long id : {-103, -102, -101, -100})
    {
        EXPECT_EQ(document.FindTable(id), tables[i++]);
        EXPECT_EQ(TableIds(document, id), "");
    }
    // A closed document reads like one just constructed. Unlike New, Close does not put a database
    // view back.
    EXPECT_EQ(DocumentText(document), DocumentText(ADocument()));
}

TEST(Document, CloseEventSeesTheContentAndDestructionRaisesNothing)
{
    EventRecorder events;
    std::vector<std::string> seen;
    AEventHandle handle = ACloseDocumentEvent::RegisterObserver(
        [&seen](ACloseDocumentEvent& e)
        { seen.push_back(e.GetDocument()->FindElement(100001) ? "view there" : "view gone"); });
    {
        // The inner scope ends the document while the observers are still registered. A close
        // event from the destructor would show up as a third entry in the seen list.
        ADocument document;
        document.New();
        document.Close();
        // Drops what New and Close raised, so that anything recorded from here on comes from the
        // destruction.
        events.Clear();
    }
    // The observer writes to a local variable by reference, so it is disconnected before that
    // variable goes out of scope.
    handle.Disconnect();
    // The first entry comes from New, which closes a document that has no view yet. The second
    // comes from Close, whose event is raised before the content is dropped.
    EXPECT_EQ(seen, (std::vector<std::string>{"view gone", "view there"}));
    EXPECT_TRUE(events.Lines().empty());
}

// Whoever holds an element past its document (a script's global) finds it without document: filed,
// removed for undo, or copied, after Close and after the document's end alike.
TEST(Document, ElementsHeldPastCloseOrDestructionHaveNoDocument)
{
    for (const bool destroyed : {false, true})
    {
        SCOPED_TRACE(destroyed ? "destroyed" : "closed");
        auto document = std::make_unique<ADocument>();
        document->New();
        auto filed = std::make_shared<ProbeInstance>();
        auto removed = std::make_shared<ProbeType>();
        document->AddElement(filed, true);
        document->AddElement(removed, true);
        document->RemoveElement(removed->GetId(), true);
        // The copy points to the document but was not filed itself, so walking over the filed
        // elements would not reach it when the document goes.
        const ProbeInstance copy(*filed);
        // The preconditions: a removed element still has its document, and a filed one does not
        // count as having lost it. Without them the checks after the close would prove no change.
        ASSERT_EQ(removed->GetDocument(), document.get());
        ASSERT_FALSE(filed->HasLostDocument());
        if (destroyed)
            document.reset();
        else
            document->Close();
        const AElement* held[] = {filed.get(), removed.get(), &copy};
        for (const AElement* element : held)
        {
            EXPECT_EQ(element->GetDocument(), nullptr);
            EXPECT_TRUE(element->HasLostDocument());
        }
        // Filed again it takes a fresh id, as a new element does.
        ADocument next;
        next.New();
        // The view of the new document takes 100001, so the next number is 100002.
        EXPECT_EQ(long(next.AddElement(filed, false)), 100002);
        EXPECT_EQ(filed->GetDocument(), &next);
        EXPECT_FALSE(filed->HasLostDocument());
    }
}

// Regeneration by hints: 0 does nothing; exactly 1 regenerates the element alone; other hints go
// through the regeneration graph. The event names the element and the hints asked for.
struct RegenCase
{
    std::string name;
    unsigned int hints;
    // The expected return value: 1 when nothing is done or the element is regenerated alone, 2
    // when the graph is used.
    int result;
    // The hints handed to the element, one entry per regeneration.
    std::vector<unsigned int> regenerations;
    std::vector<std::string> events;
};

// The choice is made on the whole value, not on a bit: 5 is 4 + 1 and contains the generic hint,
// but it is not exactly 1, so it goes through the graph and gives 2.
const RegenCase kRegenCases[] = {
    {"Nothing", 0, 1, {}, {}},
    {"Generic", 1, 1, {1}, {"update 100002 1"}},
    {"Geometry", 2, 2, {2}, {"update 100002 2"}},
    {"GenericAndStyle", 5, 2, {5}, {"update 100002 5"}},
    {"AfterLoad", 30, 2, {30}, {"update 100002 30"}},
};

class RegenByHints : public ::testing::TestWithParam<RegenCase>
{
};

TEST_P(RegenByHints, RegeneratesAndAnnounces)
{
    const RegenCase& c = GetParam();
    ADocument document;
    document.New();
    auto element = std::make_shared<ProbeElement>();
    document.AddElement(element, false);
    EventRecorder events(&document);
    EXPECT_EQ(document.RegenElement(element, c.hints), c.result);
    // The element is regenerated once at most, and the graph passes it the hints unchanged.
    EXPECT_EQ(element->regenerations, c.regenerations);
    EXPECT_EQ(events.Lines(), c.events);
}

INSTANTIATE_TEST_SUITE_P(Table, RegenByHints, ::testing::ValuesIn(kRegenCases), CaseName());

TEST(Document, RegenOfNoElementAsserts)
{
    ADocument document;
    EventRecorder events;
    LogCapture log;
    // The result 0 marks the refusal. It differs from the 1 that a valid element with no hints
    // gives.
    EXPECT_TRUE(FailedWith(document.RegenElement(nullptr, 1u) == 0, log, {"Element is NULL!"}));
    log.Clear();
    // The typed empty pointer selects the overload that takes a parameter item. The item is null
    // as well, yet the message expected is the one about the element.
    EXPECT_TRUE(FailedWith(document.RegenElement(nullptr, std::shared_ptr<AParameterItem>()) == 0, log,
                           {"Element is NULL!"}));
    EXPECT_TRUE(events.Lines().empty());
}
