// Saving and loading documents: the XML form of a new document, round trips through text and
// compressed files, regeneration after loading, and files that load with parts missing.
#include "DataCoreTestUtil.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymCoreData/Serialize/AArchiveZipMFC.h>
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AMemFile.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/AAtomRelation.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AUndoSetter.h>
#include "TestScriptService.h"
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <functional>

using namespace ZymTest;

namespace
{

// A type that renames itself whenever it regenerates, as an element that updates a parameter from
// what it built would; filed in the class factory so that files can hold it.
class RenamingType : public ATypeElement
{
    ZYM_OBJECT_IDENTITY(RenamingType, ATypeElement)

public:
    void Regenerate(unsigned int hints) override
    {
        regenerations.push_back(hints);
        SetName(L"Regenerated");
    }
    std::vector<unsigned int> regenerations;
};

const std::vector<AObjectId> kSystemTables = {ASystemId::TypeElementTable, ASystemId::InstanceElementTable,
                                              ASystemId::StyleElementTable, ASystemId::DBViewTable};

} // namespace

ZYM_OBJECT_IDENTITY_IMPL(RenamingType, L"RenamingType")
ZYM_OBJECT_REGISTER(RenamingType)

TEST(DocumentFile, NewDocumentSavesTheSpecifiedTree)
{
    ADocument document;
    document.New();
    EventRecorder events(&document);
    LogCapture log;
    const std::string text = SavedText(document);
    EXPECT_TRUE(events.Lines().empty());
    EXPECT_TRUE(LoggedExactly(log, {}));
    EXPECT_EQ(text.rfind("<?xml Version=\"1.0\" encoding=\"utf-8\"?><Zymora version=\"3.0\" support=\"", 0),
              0u);
    ExpectMatchesGolden(text, "NewDocument.xml");
}

// Save, then Load into a document that held something else: same ids, tables, counter and text; the
// loaded document announces a close and a load, logs nothing and has nothing to undo.
TEST(DocumentFile, SaveThenLoadThroughACompressedFileGivesTheSameDocument)
{
    ADocument saved;
    FillDocument(saved);
    TempFolder folder;
    AArchiveZip out;
    out.SetFile(folder.WFile("part.zcmp"));
    ASSERT_TRUE(saved.Save(out));

    ADocument loaded;
    loaded.New();
    loaded.AddElement(std::make_shared<AElement>(), true);
    EventRecorder events(&loaded);
    LogCapture log;
    AArchiveZip in;
    in.SetFile(folder.WFile("part.zcmp"));
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"close", "load"}));
    EXPECT_TRUE(LoggedExactly(log, {}));

    EXPECT_EQ(long(loaded.GetId()), long(saved.GetId()));
    EXPECT_EQ(long(loaded.GetId()), 100005);
    for (const AObjectId& table : kSystemTables)
        EXPECT_EQ(TableIds(loaded, table), TableIds(saved, table)) << long(table);
    for (const auto& id : {100001, 100002, 100003, 100005})
    {
        const std::shared_ptr<AElement> element = loaded.FindElement(id);
        ASSERT_NE(element, nullptr) << id;
        EXPECT_EQ(long(element->GetId()), id);
        EXPECT_EQ(element->GetDocument(), &loaded);
        EXPECT_EQ(element->GetRuntimeClassId().GetName(),
                  saved.FindElement(id)->GetRuntimeClassId().GetName());
    }
    EXPECT_EQ(loaded.FindElement(100004), nullptr);
    EXPECT_TRUE(loaded.GetUndoManager()->GetUndoList().empty());
    EXPECT_TRUE(loaded.GetUndoManager()->IsUndoEnabled());

    // The type with its parameters, script, flag and GUID, and everything else, re-saves to the
    // same text.
    const auto bolt = std::dynamic_pointer_cast<ATypeElement>(loaded.FindElement(100002));
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(bolt->IsStable());
    EXPECT_EQ(bolt->GetParameters()->GetSize(), 4);
    EXPECT_EQ(SavedText(loaded), SavedText(saved));

    // Numbering goes on after the stored counter.
    EXPECT_EQ(long(loaded.AddElement(std::make_shared<AElement>(), false)), 100006);
}

// The document UI stores the same bytes inside its own file archive, and opens them again.
TEST(DocumentFile, TheFileArchiveHoldsTheSameBytesAsTheCompressedFile)
{
    ADocument saved;
    FillDocument(saved);
    TempFolder folder;
    AArchiveZip zip;
    zip.SetFile(folder.WFile("part.zcmp"));
    ASSERT_TRUE(saved.Save(zip));

    AMemFile file;
    {
        AFileArchive archive(&file, AFileArchive::store);
        AArchiveZipMFC stored(archive);
        ASSERT_TRUE(saved.Save(stored));
    }
    EXPECT_EQ(file.GetBytes(), ReadFileBytes(folder.File("part.zcmp")));

    AMemFile reading(file.GetBytes());
    AFileArchive archive(&reading, AFileArchive::load);
    AArchiveZipMFC loaded(archive);
    ADocument document;
    ASSERT_TRUE(document.Load(loaded));
    EXPECT_EQ(SavedText(document), SavedText(saved));
}

// Loading regenerates every element once with 30 while undo recording is off: an element that
// changes a parameter as it regenerates needs no transaction.
TEST(DocumentFile, LoadRegeneratesEachElementOnceWithoutRecording)
{
    ADocument saved;
    saved.New();
    saved.AddElement(std::make_shared<RenamingType>(), false);
    TextArchive archive(SavedText(saved));

    ADocument loaded;
    LogCapture log;
    ASSERT_TRUE(loaded.Load(archive));
    EXPECT_TRUE(LoggedExactly(log, {}));
    const auto renaming = std::dynamic_pointer_cast<RenamingType>(loaded.FindElement(100002));
    ASSERT_NE(renaming, nullptr);
    EXPECT_EQ(renaming->regenerations, std::vector<unsigned int>{30});
    EXPECT_EQ(renaming->GetName(), L"Regenerated");
    EXPECT_TRUE(loaded.GetUndoManager()->GetUndoList().empty());
    EXPECT_TRUE(loaded.GetUndoManager()->IsUndoEnabled());
}

// The graph is rebuilt from what the elements report now, each element regenerating once by itself.
TEST(DocumentFile, RegenAllElementsRebuildsTheGraphFromTheElementsReports)
{
    ADocument document;
    auto type = std::make_shared<CountingType>();
    document.AddElement(type, false);
    auto instance = std::make_shared<LinkedInstance>(type->GetId());
    document.AddElement(instance, false);
    auto other = std::make_shared<LinkedInstance>();
    document.AddElement(other, false);
    EXPECT_EQ(document.GetElementRelation(type->GetId()).GetDependency(AAtomRelation::InstanceOf),
              std::set<AObjectId>{instance->GetId()});

    instance->type = AObjectId::InvalidObjectId;
    other->type = type->GetId();
    EventRecorder events(&document);
    document.RegenAllElements(6);
    EXPECT_EQ(type->regenerations, std::vector<unsigned int>{6});
    EXPECT_EQ(instance->regenerations, std::vector<unsigned int>{6});
    EXPECT_EQ(other->regenerations, std::vector<unsigned int>{6});
    EXPECT_EQ(document.GetElementRelation(type->GetId()).GetDependency(AAtomRelation::InstanceOf),
              std::set<AObjectId>{other->GetId()});
    EXPECT_TRUE(events.Lines().empty());
}

namespace
{

const std::string kViewItem = "<m_Elements type=\"map\"><Item><Key type=\"AObjectId\">100001</Key><Value "
                              "type=\"ADBView\"><AObject/><AElement><m_ObjectId "
                              "type=\"AObjectId\">100001</m_ObjectId></AElement></Value></Item></m_Elements>";

struct VariantCase
{
    const char* name;
    std::string text;
    std::string viewTable; // the database view table's ids after loading
    long counter;
};

class LoadVariant : public ::testing::TestWithParam<VariantCase>
{
};

// Files that Save would not write but that are documents: each loads, keeping the four tables.
TEST_P(LoadVariant, LoadsWithTheSystemTables)
{
    const VariantCase& c = GetParam();
    ADocument document;
    FillDocument(document);
    EventRecorder events(&document);
    LogCapture log;
    TextArchive archive(c.text);
    ASSERT_TRUE(document.Load(archive));
    EXPECT_TRUE(LoggedExactly(log, {}));
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"close", "load"}));
    EXPECT_EQ(TableIds(document, ASystemId::DBViewTable), c.viewTable);
    EXPECT_EQ(long(document.GetId()), c.counter);
    for (const AObjectId& table : kSystemTables)
        ASSERT_NE(document.FindTable(table), nullptr) << long(table);
    EXPECT_EQ(document.FindElement(100002), nullptr);
}

const VariantCase kVariants[] = {
    {"VersionTwo", DocumentXml(kViewItem, "Zymora", " version=\"2.0\""), "100001", 100001},
    {"NoVersion", DocumentXml(kViewItem), "100001", 100001},
    {"NoDocumentNode", "<Zymora version=\"3.0\"/>", "", 100000},
    // Only the type table is in the file; the others stay, and the view is listed where it belongs.
    {"MissingTables",
     DocumentXml("<m_ObjectId type=\"AObjectId\">100001</m_ObjectId><m_Tables type=\"map\"><Item><Key "
                 "type=\"AObjectId\">-103</Key><Value type=\"ATypeElementTable\"/></Item></m_Tables>" +
                 kViewItem),
     "100001", 100001},
};

INSTANTIATE_TEST_SUITE_P(Table, LoadVariant, ::testing::ValuesIn(kVariants), CaseName());

// A document a user saved, and what filling it logged. Loaded and saved, it gives back the text it
// was saved as, and so does every further load and save.
struct RoundTripCase
{
    std::string name;
    std::function<void(ADocument&)> fill;
    std::vector<std::string> fillLogged;
    std::vector<std::string> loadLogged;
    std::string golden; // the saved text's golden file, when the layout is pinned
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(DocumentRoundTrip, LoadAndSaveGiveBackTheSavedText)
{
    const RoundTripCase& c = GetParam();
    ScopedTestScripts scripts;
    ADocument document;
    document.New();
    LogCapture log;
    {
        AUndoSetter quiet(&document);
        c.fill(document);
    }
    EXPECT_TRUE(LoggedExactly(log, c.fillLogged));
    const std::string saved = SavedText(document);
    if (!c.golden.empty())
        ExpectMatchesGolden(saved, c.golden);

    std::string text = saved;
    for (int round = 1; round <= 2; ++round)
    {
        log.Clear();
        ADocument loaded;
        TextArchive archive(text);
        ASSERT_TRUE(loaded.Load(archive)) << "round " << round;
        EXPECT_TRUE(LoggedExactly(log, c.loadLogged)) << "round " << round;
        text = SavedText(loaded);
        EXPECT_EQ(text, saved) << "round " << round;
    }
}

const AMath::Vector3 kPoint(10, 0, 0);

typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectPointValue;

const RoundTripCase kRoundTrips[] = {
    // Two instances of one type, the second connected at the type's point to the first, which is
    // moved: the type's point is derived from itself through the first instance.
    {"ConnectedInstancesOfOneType",
     [](ADocument& document)
     {
         auto type = std::make_shared<AProceduralElement>();
         type->SetName(L"Pipe");
         AParameterItemSet::AddParameterValue<ConnectPointValue>(*type->GetParameters(), L"End", kPoint);
         type->GetGeometryScript()->m_Language = kTestLanguage;
         type->GetGeometryScript()->m_Content = L"box 0";
         document.AddElement(type, true);
         auto first = std::make_shared<AGeometryInstanceElement>();
         first->SetTypeElementId(type->GetId());
         first->SetTranslation(AMath::Vector3(0, 1, 2));
         document.AddElement(first, true);
         auto second = std::make_shared<AGeometryInstanceElement>();
         second->SetTypeElementId(type->GetId());
         second->AddConnectReference(L"End", first->GetId());
         document.AddElement(second, true);
     },
     {},
     {},
     "ConnectedInstancesOfOneType.xml"},
    // Ids are stored in 32 bits: the last one is handed out, the one after it is refused.
    {"CounterAtTheEndOfTheIdRange",
     [](ADocument& document)
     {
         document.SetId(2147483646L);
         EXPECT_EQ(long(document.AddElement(std::make_shared<ATypeElement>(), true)), 2147483647L);
         const AObjectId refused = document.AddElement(std::make_shared<ATypeElement>(), true);
         EXPECT_EQ(refused, AObjectId::InvalidObjectId);
         EXPECT_EQ(long(document.GetId()), 2147483647L);
     },
     {"No element id left!"},
     {},
     ""},
    // An engine that throws out of the assembly script fails the run; the document loads whole.
    {"AssemblyScriptThatThrows",
     [](ADocument& document)
     {
         auto box = std::make_shared<AProceduralElement>();
         box->GetGeometryScript()->m_Language = kTestLanguage;
         box->GetGeometryScript()->m_Content = L"box 0";
         document.AddElement(box, true);
         auto instance = std::make_shared<AGeometryInstanceElement>();
         instance->SetTypeElementId(box->GetId());
         document.AddElement(instance, true);
         auto assembly = std::make_shared<AAssemblyElement>();
         assembly->GetGeometryScript()->m_Language = kTestLanguage;
         assembly->GetGeometryScript()->m_Content = L"throw";
         assembly->AddInstance(instance->GetId());
         document.AddElement(assembly, true);
         auto placed = std::make_shared<AAssemblyInstanceElement>();
         placed->SetTypeElementId(assembly->GetId());
         document.AddElement(placed, true);
     },
     {},
     {"Faild to run assembly script!"},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Table, DocumentRoundTrip, ::testing::ValuesIn(kRoundTrips), CaseName());

} // namespace
