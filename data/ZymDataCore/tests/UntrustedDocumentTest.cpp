// Document files from outside: damaged files leave the open document alone, and forged ids, classes
// and table members load normalised.
#include "DataCoreTestUtil.h"

#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/AAtomRelation.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymTestSupport/RunClock.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

using namespace ZymTest;

namespace
{

// The bytes of a compressed document file holding the text.
std::vector<char> Zcmp(const std::string& text)
{
    // compressBound gives the worst-case size, so the buffer is made that large plus eight bytes
    // for the header. compress then overwrites size with the length it really used, and the resize
    // below trims the buffer to it.
    uLongf size = compressBound(text.size());
    std::vector<char> bytes(8 + size);
    compress(reinterpret_cast<Bytef*>(bytes.data() + 8), &size, reinterpret_cast<const Bytef*>(text.data()),
             text.size());
    bytes.resize(8 + size);
    // The header holds the plain length first and the compressed length second. It can only be
    // filled in after compress has set size.
    const uint32_t lengths[2] = {uint32_t(text.size()), uint32_t(size)};
    // Each length is written low byte first, whatever the byte order of the machine. A text of 300
    // characters gives 2C 01 00 00 in the first four bytes, and i = 5 takes the second byte of the
    // compressed length.
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(lengths[i / 4] >> (8 * (i % 4)));
    return bytes;
}

// The key and the id inside the element are separate arguments so that a case can make them
// disagree.
std::string ElementItem(const std::string& key, const std::string& type, const std::string& id)
{
    return "<Item><Key type=\"AObjectId\">" + key + "</Key><Value type=\"" + type +
           "\"><AObject/><AElement><m_ObjectId type=\"AObjectId\">" + id +
           "</m_ObjectId><m_Name type=\"AString\">from file</m_Name></AElement></Value></Item>";
}

// The ids argument is a run of SetItem results, or empty for a table that lists nothing.
std::string TableItem(const std::string& key, const std::string& type, const std::string& ids)
{
    return "<Item><Key type=\"AObjectId\">" + key + "</Key><Value type=\"" + type +
           "\"><AObject/><AElementTable><m_ElementIds type=\"set\">" + ids +
           "</m_ElementIds></AElementTable></Value></Item>";
}

std::string SetItem(const std::string& id)
{
    return "<Item type=\"AObjectId\">" + id + "</Item>";
}

// A document file: the counter, the table items and the element items.
std::string DocumentFile(const std::string& counter, const std::string& tables, const std::string& elements)
{
    return DocumentXml("<m_ObjectId type=\"AObjectId\">" + counter + "</m_ObjectId><m_Tables type=\"map\">" +
                       tables + "</m_Tables><m_Elements type=\"map\">" + elements + "</m_Elements>");
}

// An intact file, which the truncation case then cuts short.
std::vector<char> SavedFile()
{
    ADocument document;
    FillDocument(document);
    return Zcmp(SavedText(document));
}

// The test reads Refused and Throws alike, apart from whether a parse_error must have left Load.
// Both need an unchanged snapshot and no events.
enum Outcome
{
    Refused, // false, nothing changed, no event
    Throws,  // rapidxml::parse_error, nothing changed, no event
    Loads    // true, close and load events
};

struct BadFile
{
    std::string name;
    // The bytes are built when the test runs, not when the table is initialised, so a builder may
    // create whole documents.
    std::function<std::vector<char>()> bytes; // none: no file at the path
    Outcome outcome;
    std::vector<std::string> logged; // checked for the document's own messages (not the archive's)
    // Called only for Loads, so the other rows leave it null. A Loads row has to supply one,
    // because calling an empty std::function throws.
    std::function<void(const ADocument&)> check;
};

// googletest finds this overload through the argument's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

// What the document shows: its text (counter, tables, elements) and the lengths of its undo lists.
std::string Snapshot(const ADocument& document)
{
    return DocumentText(document) + " undo " +
           std::to_string(document.GetUndoManager()->GetUndoList().size()) + " redo " +
           std::to_string(document.GetUndoManager()->GetRedoList().size());
}

// Whatever a file said, a loaded document keeps the invariants the document operations rely on, and
// saving and loading it again changes nothing.
void ExpectConsistent(ADocument& document)
{
    // The ids below are in ascending order, so the last one found is the largest and no comparison
    // is needed. Keep that order when adding an id.
    long largest = 0;
    for (const long id : {100001L, 100002L, 100003L, 100004L, 100005L, 100007L})
    {
        // Cases hold different subsets of these ids, so an absent one is no failure.
        const std::shared_ptr<AElement> element = document.FindElement(id);
        if (!element)
            continue;
        EXPECT_EQ(long(element->GetId()), id);
        EXPECT_EQ(element->GetDocument(), &document);
        largest = id;
    }
    // New ids come from the counter, so it must not lie below an id already in use. The next check
    // sets a floor that applies even when none of the probed ids is present.
    EXPECT_GE(long(document.GetId()), largest);
    EXPECT_GE(long(document.GetId()), 100000);
    for (const AObjectId& table : {ASystemId::TypeElementTable, ASystemId::InstanceElementTable,
                                   ASystemId::StyleElementTable, ASystemId::DBViewTable})
    {
        // The assertion keeps the loop below from dereferencing null. It leaves only this helper,
        // not the calling test.
        ASSERT_NE(document.FindTable(table), nullptr);
        for (const AObjectId& id : document.FindTable(table)->GetElementIds())
            EXPECT_NE(document.FindElement(id), nullptr) << long(table) << " lists " << long(id);
    }
    // The text saved after the first load is the reference here, not the file itself, since
    // loading may have corrected what the file said.
    const std::string text = SavedText(document);
    ADocument again;
    TextArchive archive(text);
    ASSERT_TRUE(again.Load(archive));
    EXPECT_EQ(SavedText(again), text);
}

class UntrustedDocumentFile : public ::testing::TestWithParam<BadFile>
{
};

// Opened over a document that holds elements and an undo step, as a user opens a file in place.
TEST_P(UntrustedDocumentFile, LeavesTheDocumentOrLoadsNormalised)
{
    const BadFile& c = GetParam();
    ADocument document;
    FillDocument(document);
    {
        // One committed step gives the undo list a length that a refused load must keep and a
        // successful load must clear.
        AUndoTransaction transaction(&document, L"Add");
        transaction.Start();
        document.AddElement(std::make_shared<AElement>(), true);
        transaction.Commit();
    }
    // Taken after the commit and before Load, so it includes the undo step.
    const std::string before = Snapshot(document);

    TempFolder folder;
    // Without a builder nothing is written, and the archive is pointed at a path that does not
    // exist.
    if (c.bytes)
    {
        ASSERT_TRUE(WriteFileBytes(folder.File("file.zcmp"), c.bytes()));
    }
    AArchiveZip archive;
    archive.SetFile(folder.WFile("file.zcmp"));
    // The recorder and the log capture start after the setup, so what they hold comes from Load
    // and not from filling the document.
    EventRecorder events(&document);
    LogCapture log;
    // Stays false when Load throws, so a Throws case must satisfy both expectations below: threw
    // is true and loaded is false.
    bool loaded = false;
    bool threw = false;
    try
    {
        loaded = document.Load(archive);
    }
    catch (const rapidxml::parse_error&)
    {
        threw = true;
    }
    EXPECT_EQ(threw, c.outcome == Throws);
    EXPECT_EQ(loaded, c.outcome == Loads);
    if (c.outcome != Loads)
    {
        EXPECT_TRUE(events.Lines().empty());
        EXPECT_EQ(Snapshot(document), before);
        for (const std::string& message : c.logged)
        {
            // Searched rather than compared as a whole, because the archive may log messages of
            // its own when it rejects a file.
            const auto& messages = log.Messages();
            EXPECT_NE(std::find(messages.begin(), messages.end(), message), messages.end()) << message;
        }
        // The rest applies to loaded files only, and c.check is null for these rows.
        return;
    }
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"close", "load"}));
    EXPECT_TRUE(LoggedExactly(log, c.logged, LOG_CRITICAL));
    // The step committed above belonged to the replaced content and must not survive the load.
    EXPECT_TRUE(document.GetUndoManager()->GetUndoList().empty());
    c.check(document);
    ExpectConsistent(document);
}

// A well-formed view element that most cases include, so that a check can tell a skipped item from
// a load that lost everything.
const std::string kView = ElementItem("100001", "ADBView", "100001");

const BadFile kBadFiles[] = {
    {"Missing", nullptr, Refused, {}, nullptr},
    {"Empty", [] { return std::vector<char>(); }, Refused, {}, nullptr},
    {"Truncated",
     []
     {
         // Half the file still contains the whole header, so the lengths promise more data than
         // follows.
         std::vector<char> bytes = SavedFile();
         bytes.resize(bytes.size() / 2);
         return bytes;
     },
     Refused,
     {},
     nullptr},
    {"NotCompressed",
     []
     {
         // Plain XML without the header: its first eight characters stand where the two lengths
         // are expected.
         const std::string text = DocumentFile("100001", "", kView);
         return std::vector<char>(text.begin(), text.end());
     },
     Refused,
     {},
     nullptr},
    {"WrongRoot", [] { return Zcmp(DocumentXml(kView, "Other")); }, Refused, {"Invalid document!"}, nullptr},
    {"BrokenXml",
     [] { return Zcmp("<Zymora><Document type=\"ADocument\"><AObject/><ADocument>"); },
     Throws,
     {},
     nullptr},
    // Classes the factory cannot make, or makes as something else, are skipped; the tables do not
    // keep their ids.
    {"UnknownClass",
     []
     {
         // The type table lists 100002, whose class cannot be made. The valid element 100003 comes
         // after it, which shows that loading goes on past the skipped item.
         return Zcmp(DocumentFile("100003", TableItem("-103", "ATypeElementTable", SetItem("100002")),
                                  kView + ElementItem("100002", "NeverRegisteredElement", "100002") +
                                      ElementItem("100003", "AElement", "100003")));
     },
     Loads,
     {"Not Implement!"},
     [](const ADocument& d)
     {
         EXPECT_EQ(d.FindElement(100002), nullptr);
         EXPECT_NE(d.FindElement(100003), nullptr);
         EXPECT_EQ(TableIds(d, ASystemId::TypeElementTable), "");
         EXPECT_EQ(long(d.GetId()), 100003);
     }},
    {"TableClassAsElement",
     [] {
         return Zcmp(
             DocumentFile("100002", "", kView + ElementItem("100002", "ATypeElementTable", "100002")));
     },
     Loads,
     {"Not Implement!"},
     [](const ADocument& d)
     {
         EXPECT_EQ(d.FindElement(100002), nullptr);
         // The file has no table items at all, yet the view is listed: membership follows from the
         // loaded elements.
         EXPECT_EQ(TableIds(d, ASystemId::DBViewTable), "100001");
     }},
    {"KeyDiffersFromId",
     [] { return Zcmp(DocumentFile("100002", "", kView + ElementItem("100007", "AElement", "100002"))); },
     Loads,
     {},
     [](const ADocument& d)
     {
         // The key wins over the id in the element: 100007 replaces 100002, and the counter rises
         // from the file's 100002 to 100007.
         ASSERT_NE(d.FindElement(100007), nullptr);
         EXPECT_EQ(long(d.FindElement(100007)->GetId()), 100007);
         EXPECT_EQ(d.FindElement(100002), nullptr);
         EXPECT_EQ(long(d.GetId()), 100007);
     }},
    {"LowCounter",
     [] { return Zcmp(DocumentFile("5", "", kView + ElementItem("100004", "ATypeElement", "100004"))); },
     Loads,
     {},
     [](const ADocument& d)
     {
         // The file's counter of 5 is raised to the highest element id, 100004.
         EXPECT_EQ(long(d.GetId()), 100004);
         EXPECT_EQ(TableIds(d, ASystemId::TypeElementTable), "100004");
     }},
    {"UnreadableAndNegativeKeys",
     []
     {
         // One key is no number and the other is a negative number, the range the table ids use.
         // Each is reported once, hence two equal messages.
         return Zcmp(DocumentFile("100001", "",
                                  kView + ElementItem("abc", "AElement", "100002") +
                                      ElementItem("-100", "AElement", "100003")));
     },
     Loads,
     {"Invalid Element Id", "Invalid Element Id"},
     [](const ADocument& d)
     {
         EXPECT_EQ(d.FindElement(-1), nullptr);
         EXPECT_EQ(d.FindElement(-100), nullptr);
         // The readable id inside the element does not rescue an item whose key is rejected.
         EXPECT_EQ(d.FindElement(100002), nullptr);
     }},
    // Table members name what is filed and accepted, whatever the file lists.
    {"TablesListStrangers",
     []
     {
         // The type table claims a view and an id without an element, while the view table claims
         // the type element. After loading, each element is in the table that fits its class, and
         // 424242 is gone.
         return Zcmp(
             DocumentFile("100002",
                          TableItem("-103", "ATypeElementTable", SetItem("100001") + SetItem("424242")) +
                              TableItem("-100", "ADBViewTable", SetItem("100002")),
                          kView + ElementItem("100002", "ATypeElement", "100002")));
     },
     Loads,
     {},
     [](const ADocument& d)
     {
         EXPECT_EQ(TableIds(d, ASystemId::TypeElementTable), "100002");
         EXPECT_EQ(TableIds(d, ASystemId::DBViewTable), "100001");
     }},
    {"TableUnderAnUnreadableKey",
     []
     { return Zcmp(DocumentFile("100001", TableItem("x", "ATypeElementTable", SetItem("100001")), kView)); },
     Loads,
     {"Invalid Table Id"},
     [](const ADocument& d)
     {
         EXPECT_EQ(d.FindTable(-1), nullptr);
         EXPECT_EQ(TableIds(d, ASystemId::TypeElementTable), "");
     }},
    // The second item of a key reads into the first one's element in place.
    {"DuplicateKey",
     [] { return Zcmp(DocumentFile("100001", "", kView + ElementItem("100001", "AElement", "100009"))); },
     Loads,
     {},
     [](const ADocument& d)
     {
         // The class comes from the first item, so the element is still a view although the second
         // item says AElement. The second item's id, 100009, does not replace the key either.
         EXPECT_NE(dynamic_cast<ADBView*>(d.FindElement(100001).get()), nullptr);
         EXPECT_EQ(long(d.FindElement(100001)->GetId()), 100001);
     }},
    // References to elements the file does not hold are dropped, and no new element takes their ids.
    {"DanglingReferences",
     []
     {
         ADocument source;
         source.New();
         AUndoSetter quiet(&source);
         auto instance = std::make_shared<ASceneNodeInstanceElement>();
         // The source holds only 100001 to 100003, so 100009 and 100008 name nothing. The invalid
         // id under Start means no reference at all and must be neither reported nor removed.
         instance->SetTypeElementId(100009);
         instance->AddConnectReference(L"End", 100008);
         instance->AddConnectReference(L"Start", AObjectId::InvalidObjectId);
         source.AddElement(instance, true);
         auto assembly = std::make_shared<AAssemblyElement>();
         // 100002 is the instance added just above, so this reference is good and must survive;
         // 100007 is missing.
         assembly->AddInstance(100002);
         assembly->AddInstance(100007);
         source.AddElement(assembly, true);
         return Zcmp(SavedText(source));
     },
     Loads,
     {"Element 100002 names the missing element 100009; the reference is dropped.",
      "Element 100002 names the missing element 100008; the reference is dropped.",
      "Element 100003 names the missing element 100007; the reference is dropped."},
     [](const ADocument& d)
     {
         const auto instance = std::dynamic_pointer_cast<ASceneNodeInstanceElement>(d.FindElement(100002));
         ASSERT_NE(instance, nullptr);
         EXPECT_EQ(instance->GetTypeElementId(), AObjectId::InvalidObjectId);
         // The dangling End entry disappears altogether, while Start keeps its invalid id.
         EXPECT_EQ(instance->GetConnectReferences(),
                   (std::map<std::wstring, AObjectId>{{L"Start", AObjectId::InvalidObjectId}}));
         const auto assembly = std::dynamic_pointer_cast<AAssemblyElement>(d.FindElement(100003));
         ASSERT_NE(assembly, nullptr);
         EXPECT_EQ(assembly->GetInstanceIds(), (std::set<AObjectId>{100002}));
         // The highest element is 100003, but the counter moves up to 100009, the highest id that
         // was named. Otherwise a later element could take a dropped id and be mistaken for the
         // old target.
         EXPECT_EQ(long(d.GetId()), 100009);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, UntrustedDocumentFile, ::testing::ValuesIn(kBadFiles), CaseName());

// Nested assemblies: an instance at the bottom, then each level an assembly of two instances of the
// level below, and one instance of the top. Every instance of a level shows the one node of the level
// below, so the paths through the scene double with each level. Gives the top assembly's id.
AObjectId FillNested(ADocument& document, int depth)
{
    AUndoSetter quiet(&document);
    // Holds the instances the next assembly will contain: one at the bottom, two from then on. For
    // depth 2 this gives one instance, an assembly of it, two instances of that, an assembly of
    // those two and two instances of that, seven elements in all.
    std::set<AObjectId> below{document.AddElement(std::make_shared<ASceneNodeInstanceElement>(), true)};
    AObjectId assemblyId = AObjectId::InvalidObjectId;
    for (int level = 0; level < depth; ++level)
    {
        auto assembly = std::make_shared<AAssemblyElement>();
        for (const AObjectId& id : below)
            assembly->AddInstance(id);
        // The assembly is added before its instances because they need the id it receives here.
        assemblyId = document.AddElement(assembly, true);
        below.clear();
        for (int copy = 0; copy < 2; ++copy)
        {
            auto instance = std::make_shared<AAssemblyInstanceElement>();
            instance->SetTypeElementId(assemblyId);
            below.insert(document.AddElement(instance, true));
        }
    }
    // With a depth of zero no assembly is made and the invalid id is returned.
    return assemblyId;
}

// Documents small on disk that a walk per path or a recursion per element would not survive. Each
// runs within its deadline, far above what it needs; a walk per path would take minutes.
struct HostileCase
{
    std::string name;
    // An ASSERT inside it ends only this function; the deadline is still checked afterwards.
    std::function<void()> run;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileDocument : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileDocument, IsHandledInTime)
{
    // The time covers building the documents as well as loading or deleting. A slow case is not
    // interrupted: it runs to its end and then fails.
    ZymTest::RunClock clock;
    GetParam().run();
    clock.Stop();
    EXPECT_LT(clock.Seconds(), clock.Margin(20.0));
}

// Adds only 1 + 3 * 30 = 91 elements, but 2^29, about 537 million, paths lead from the top
// assembly down to the bottom instance.
const int kNestingDepth = 30;
// Long enough that handling each link in a nested call would go 40000 calls deep.
const int kChainLength = 40000;

const HostileCase kHostileCases[] = {
    {"NestedAssembliesInADocument",
     []
     {
         ADocument saved;
         saved.New();
         FillNested(saved, kNestingDepth);
         ADocument document;
         TextArchive archive(SavedText(saved));
         ASSERT_TRUE(document.Load(archive));
         EXPECT_EQ(SavedText(document), archive.text);
     }},
    {"NestedAssembliesInAPackedAssembly",
     []
     {
         ADocument saved;
         saved.New();
         // The top assembly's id is the entry point for packing; the nested levels are reached
         // from it.
         const AObjectId top = FillNested(saved, kNestingDepth);
         TempFolder folder;
         AAssemblyElemSerializer serializer;
         ASSERT_TRUE(serializer.Save(folder.WFile("nested.zsam"), &saved, top));
         ADocument target;
         target.New();
         EXPECT_NE(serializer.Load(&target, folder.WFile("nested.zsam")), nullptr);
     }},
    // Each instance is connected to the one before, as a file may hold them: deleting the first takes
    // the whole chain, and undo brings it back.
    {"DeletingTheHeadOfALongConnectionChain",
     []
     {
         ADocument document;
         document.New();
         {
             // This block ends before the deletion starts, so the setter is gone by the time the
             // transaction records its undo step.
             AUndoSetter quiet(&document);
             AObjectId previous = AObjectId::InvalidObjectId;
             for (int i = 0; i < kChainLength; ++i)
             {
                 auto instance = std::make_shared<ASceneNodeInstanceElement>();
                 // The first instance has nothing to connect to. Instance i gets the id 100002 +
                 // i, so the chain runs from 100002 to 140001.
                 if (i > 0)
                     instance->AddConnectReference(L"End", previous);
                 previous = document.AddElement(instance, true);
             }
         }
         const std::shared_ptr<AElementTable> instances = document.FindTable(ASystemId::InstanceElementTable);
         // A copy, not a reference, because the table empties during the deletion and is compared
         // with this set after the undo.
         const std::set<AObjectId> chain = instances->GetElementIds();
         ASSERT_EQ(chain.size(), size_t(kChainLength));
         {
             AUndoTransaction transaction(&document, L"Delete");
             transaction.Start();
             // Only the head is named; the others go because each is connected to one that is
             // being removed.
             document.RemoveElement(100002, true);
             transaction.Commit();
         }
         EXPECT_TRUE(instances->GetElementIds().empty());
         EXPECT_EQ(document.FindElement(100002 + kChainLength - 1), nullptr);
         // The whole cascade was recorded in one transaction, so a single undo restores all 40000
         // instances.
         document.GetUndoManager()->Undo();
         EXPECT_EQ(instances->GetElementIds(), chain);
         // Undo must restore the relations too, not only the elements. The relation of 140000
         // lists 140001, the instance that connects to it, so the dependency points from the
         // target to the one referring to it.
         EXPECT_EQ(
             document.GetElementRelation(100002 + kChainLength - 2).GetDependency(AAtomRelation::ConnectedTo),
             std::set<AObjectId>{100002 + kChainLength - 1});
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, HostileDocument, ::testing::ValuesIn(kHostileCases), CaseName());

} // namespace
