// Packed model and packed assembly files as users share and place components, and merging one
// document into another.
#include "DataCoreTestUtil.h"
#include "PackedFileTestUtil.h"
#include "PlacementTestUtil.h"
#include "TestScriptService.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAtomRelation.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ASmartAssembly.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUndoAddElement.h>
#include <ZymDataCore/AUndoItemGroup.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/ExactNumberSet.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <climits>
#include <stdexcept>
#include <functional>

using namespace ZymTest;

namespace
{

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

// A stable procedural box of Length 10 that already carries a type GUID of its own.
std::shared_ptr<AProceduralElement> StableBox()
{
    auto box = std::make_shared<AProceduralElement>();
    box->SetName(L"Box");
    box->GetParameters()->AddParameter(
        std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(10), AdParamDef()));
    // The script text is in the test language, so when it runs, the ScopedTestScripts of the test
    // counts it; that is how the tests tell a build from a reuse.
    box->GetGeometryScript()->m_Language = kTestLanguage;
    box->GetGeometryScript()->m_Content = L"box 0";
    box->SetStable(true);
    // A marker that is easy to spot: the export test looks for it in the file, where it must be
    // missing, and on the box, where it must still be.
    box->SetTypeGuid(L"own-guid");
    return box;
}

// The pointer itself is returned so that callers can compare identity. Each call has its own
// context, so two elements that give the same pointer do not share it through the context.
std::shared_ptr<AEntity> EntityOf(AGeometryElement& element)
{
    AModelContext context;
    return element.GetEntity(context);
}

// Exported from a document, the model is a file of its own: the lengths, then the zlib stream of the
// text. The GUID is the file's alone, new with every save.
TEST(PackedModel, ExportedFileHoldsAFreshGuidAndLeavesTheDocumentAlone)
{
    ScopedTestScripts scripts;
    ADocument source;
    source.New();
    auto box = StableBox();
    {
        AUndoSetter quiet(&source);
        source.AddElement(box, true);
    }
    // The baseline is the whole document as text, taken after the box is filed, so that whatever
    // Save changed in the saved state would show in the comparison below.
    const std::string before = SavedText(source);
    TempFolder folder;
    AProceduralElemSerializer serializer;
    EXPECT_EQ(serializer.GetFileFilter(), L"Zymora Smart Model(*.zsmm)|*.zsmm||");
    ASSERT_TRUE(serializer.Save(folder.WFile("box.zsmm"), box));
    EXPECT_EQ(box->GetTypeGuid(), L"own-guid");
    EXPECT_EQ(SavedText(source), before);

    const std::vector<char> bytes = ReadFileBytes(folder.File("box.zsmm"));
    std::string text;
    ASSERT_TRUE(Unpack(bytes, text));
    const std::string guid = TypeGuidIn(text);
    EXPECT_TRUE(IsVersion4Uuid(guid)) << guid;
    // The search covers the whole text and not just the type GUID field, so the element's own GUID
    // may not turn up anywhere in the file.
    EXPECT_EQ(text.find("own-guid"), std::string::npos);
    // The GUID differs with each save, so it has to be cut out before the text can equal a fixed
    // golden file.
    ExpectMatchesGolden(WithoutGuid(text, guid), "SmartModel.xml");

    // A second save of the same unchanged box: with each text stripped of its own GUID the two are
    // equal, so the GUID is the one thing that varies.
    ASSERT_TRUE(serializer.Save(folder.WFile("again.zsmm"), box));
    std::string again;
    ASSERT_TRUE(Unpack(ReadFileBytes(folder.File("again.zsmm")), again));
    EXPECT_TRUE(IsVersion4Uuid(TypeGuidIn(again)));
    EXPECT_NE(TypeGuidIn(again), guid);
    EXPECT_EQ(WithoutGuid(again, TypeGuidIn(again)), WithoutGuid(text, guid));
    EXPECT_EQ(box->GetTypeGuid(), L"own-guid");
    // Two saves and no run: exporting writes the script down without building the geometry.
    EXPECT_EQ(scripts.Runs(), 0);
}

// Placed twice, the model is one type: both elements carry the file's GUID and share one run.
TEST(PackedModel, PlacedTwiceIsOneTypeBuiltOnce)
{
    ScopedTestScripts scripts;
    TempFolder folder;
    AProceduralElemSerializer serializer;
    // The box saved here was never added to a document; the export needs none.
    ASSERT_TRUE(serializer.Save(folder.WFile("box.zsmm"), StableBox()));
    std::string text;
    ASSERT_TRUE(Unpack(ReadFileBytes(folder.File("box.zsmm")), text));
    const std::string guid = TypeGuidIn(text);

    ADocument target;
    target.New();
    std::vector<std::shared_ptr<AProceduralElement>> placed;
    {
        AUndoTransaction transaction(&target, L"Add Component");
        transaction.Start();
        for (int i = 0; i < 2; ++i)
        {
            std::shared_ptr<AProceduralElement> element = serializer.Load(folder.WFile("box.zsmm"));
            ASSERT_NE(element, nullptr);
            // A loaded element belongs to no document until AddElement files it, and the undo
            // record of that add goes to the transaction opened above.
            EXPECT_EQ(element->GetDocument(), nullptr);
            target.AddElement(element, true);
            auto instance = std::make_shared<AGeometryInstanceElement>();
            // The id is read after AddElement, because the document hands out the number when it
            // files the element. Setting the type any earlier would point the instance at no
            // element of this document.
            instance->SetTypeElementId(element->GetId());
            target.AddElement(instance, true);
            placed.push_back(element);
        }
        transaction.Commit();
    }
    // Each Load gives an element object of its own, so what is shared below comes from the common
    // GUID and not from a common object.
    ASSERT_NE(placed[0], placed[1]);
    for (const auto& element : placed)
    {
        // Widening character by character is enough here, since a GUID consists of ASCII
        // characters only.
        EXPECT_EQ(element->GetTypeGuid(), std::wstring(guid.begin(), guid.end()));
        EXPECT_EQ(element->GetName(), L"Box");
        EXPECT_TRUE(element->IsStable());
        target.RegenElement(element, 2u);
        EXPECT_TRUE(IsEntity(EntityOf(*element), 6, AMath::Vector3(0, 0, 0), AMath::Vector3(10, 20, 30)));
    }
    // Both elements were regenerated, yet the script ran once: the second took the result of the
    // first.
    EXPECT_EQ(scripts.Runs(), 1);
    // Same pointer, not just equal shapes: the two elements hold one entity between them.
    EXPECT_EQ(EntityOf(*placed[0]), EntityOf(*placed[1]));
}

// The document a packed assembly is made from: a box type, two instances of it, the right one
// connected at "End" to the left one, and the assembly "Pair" of both. Ids: view 100001, box 100002,
// left 100003, right 100004, pair 100005.
void FillAssemblySource(ADocument& source)
{
    // New files the document's view, which takes 100001, so the box added first gets 100002. The
    // tests name these ids outright, so a change in the order of the adds below shifts them all.
    source.New();
    AUndoSetter quiet(&source);
    auto box = std::make_shared<AProceduralElement>();
    box->SetName(L"Box");
    box->GetGeometryScript()->m_Language = kTestLanguage;
    box->GetGeometryScript()->m_Content = L"box 0";
    box->GetParameters()->AddParameter(std::make_shared<AParameterItem>(
        L"End", std::make_shared<ConnectValue>(AMath::Vector3(10, 0, 0)), AdParamDef()));
    source.AddElement(box, true);
    auto pair = std::make_shared<AAssemblyElement>();
    pair->SetName(L"Pair");
    // The order of the names fixes the ids: Left becomes 100003 and Right 100004. Each instance is
    // added before its id goes into the pair.
    for (const wchar_t* name : {L"Left", L"Right"})
    {
        auto instance = std::make_shared<AGeometryInstanceElement>();
        instance->SetName(name);
        instance->SetTypeElementId(box->GetId());
        source.AddElement(instance, true);
        pair->AddInstance(instance->GetId());
    }
    // Made once both instances are filed, since the reference stores the id of the left one under
    // the name of the box's "End" parameter.
    std::dynamic_pointer_cast<AInstanceElement>(source.FindElement(100004))
        ->AddConnectReference(L"End", 100003);
    // The pair comes last and gets 100005, the id the tests pass to Save as the assembly to pack.
    source.AddElement(pair, true);
}

// The tables whose ids are compared before the placement and after Undo; tablesBefore follows the
// same order, so the two are compared by index.
const std::vector<AObjectId> kTables = {ASystemId::TypeElementTable, ASystemId::InstanceElementTable,
                                        ASystemId::StyleElementTable, ASystemId::DBViewTable};

// An assembly placed as a user places it: the file's document joins a document that holds elements,
// in one "Add Assembly" step, and one Undo takes all of it out again.
TEST(PackedAssembly, PlacedIntoADocumentInOneUndoStep)
{
    ScopedTestScripts scripts;
    TempFolder folder;
    const std::wstring path = folder.WFile("pair.zsam");
    AAssemblyElemSerializer serializer;
    EXPECT_EQ(serializer.GetFileFilter(), L"Zymora Smart Assembly (*.zsam)|*.zsam||");
    {
        // The source lives in this block only and is gone before the file is loaded, so what the
        // loads give back must come from the file.
        ADocument source;
        FillAssemblySource(source);
        ASSERT_TRUE(serializer.Save(path, &source, 100005));
        std::string text;
        ASSERT_TRUE(Unpack(ReadFileBytes(folder.File("pair.zsam")), text));
        const std::string start =
            std::string(kXmlDeclaration) +
            "<Zymora version=\"3.0\" support=\"support@zymora.example\"><SmartAssembly "
            "type=\"ASmartAssembly\"><AObject/><ASmartAssembly><m_Document type=\"ADocument\">";
        EXPECT_EQ(text.compare(0, start.size(), start), 0) << text;
        const std::string end = "</m_Document><m_AssemblyId type=\"AObjectId\">100005</m_AssemblyId>"
                                "</ASmartAssembly></SmartAssembly></Zymora>";
        // An assertion and not an expectation: on a shorter text the unsigned subtraction below
        // would wrap around and substr would throw.
        ASSERT_GE(text.size(), end.size());
        EXPECT_EQ(text.substr(text.size() - end.size()), end);
        // The document inside is the one a component file holds.
        const std::string saved = SavedText(source);
        // Only the body is compared, from the start of the document's content up to its closing
        // tag, because the enclosing element is called Document in a component file and m_Document
        // here.
        const std::string inner = saved.substr(saved.find("<AObject/><ADocument>"));
        EXPECT_NE(text.find(inner.substr(0, inner.find("</Document>"))), std::string::npos);
    }

    // Read on its own, the file gives its whole document, rebuilt.
    std::shared_ptr<ADocument> read;
    AObjectId readId;
    // This overload hands back the file's document with its original ids, 100005 for the pair, and
    // merges nothing. The overload that takes a target document, used further down, renumbers.
    ASSERT_TRUE(serializer.Load(path, read, readId));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(long(readId), 100005);
    EXPECT_NE(std::dynamic_pointer_cast<AAssemblyElement>(read->FindElement(100005)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ADBView>(read->FindElement(100001)), nullptr);
    AModelContext context;
    // The left instance already has its one child in the scene, without a regeneration asked for
    // here.
    EXPECT_EQ(std::dynamic_pointer_cast<AInstanceElement>(read->FindElement(100003))
                  ->GetSceneNode(context)
                  ->GetChildCount(),
              1);
    // Reading must not leave steps that a user could undo.
    EXPECT_TRUE(read->GetUndoManager()->GetUndoList().empty());

    ADocument target;
    FillDocument(target);
    // All ids expected below rest on this counter: the first merged element gets the next number,
    // 100006.
    ASSERT_EQ(long(target.GetId()), 100005);
    std::vector<std::string> tablesBefore;
    for (const AObjectId& table : kTables)
        tablesBefore.push_back(TableIds(target, table));
    const std::size_t steps = target.GetUndoManager()->GetUndoList().size();
    // Created after the target is filled, so the lines it holds can come only from the placement.
    EventRecorder events;
    std::shared_ptr<AAssemblyElement> pair;
    {
        AUndoTransaction transaction(&target, L"Add Assembly");
        transaction.Start();
        pair = serializer.Load(&target, path);
        ASSERT_NE(transaction.GetUndoGroup(), nullptr);
        // One add record for each of box, left, right and pair. The view in the file would have
        // made it five.
        ASSERT_EQ(transaction.GetUndoGroup()->GetSize(), 4);
        for (const auto& item : transaction.GetUndoGroup()->GetItems())
        {
            const auto added = std::dynamic_pointer_cast<AUndoAddElement>(item);
            ASSERT_NE(added, nullptr);
            // The records are marked as not announced, and accordingly no event is recorded, not
            // even after the commit.
            EXPECT_FALSE(added->GetAnnounce());
        }
        transaction.Commit();
    }
    EXPECT_TRUE(events.Lines().empty());
    ASSERT_NE(pair, nullptr);

    // Box 100006, left 100007, right 100008, pair 100009; the file's view stays behind.
    EXPECT_EQ(long(pair->GetId()), 100009);
    EXPECT_EQ(target.FindElement(100009), pair);
    EXPECT_EQ(pair->GetDocument(), &target);
    EXPECT_EQ(pair->GetName(), L"Pair");
    // The members were 100003 and 100004 in the file. The view, 100001, takes no new number, so
    // each of the four elements moves up by 4, and the ids stored inside the pair must move with
    // them.
    EXPECT_EQ(pair->GetInstanceIds(), (std::set<AObjectId>{100007, 100008}));
    const auto left = std::dynamic_pointer_cast<AGeometryInstanceElement>(target.FindElement(100007));
    const auto right = std::dynamic_pointer_cast<AGeometryInstanceElement>(target.FindElement(100008));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->GetName(), L"Left");
    EXPECT_EQ(long(left->GetTypeElementId()), 100006);
    EXPECT_EQ(long(right->GetTypeElementId()), 100006);
    // The key stays "End" while the id goes from 100003 to 100007. Left as it was, it would point
    // to an id of the target's own range.
    EXPECT_EQ(right->GetConnectReferences(), (std::map<std::wstring, AObjectId>{{L"End", 100007}}));
    EXPECT_EQ(long(target.GetId()), 100009);
    // This is the target's own view, which happens to have the same id as the one in the file.
    EXPECT_EQ(TableIds(target, ASystemId::DBViewTable), "100001");
    EXPECT_EQ(TableIds(target, ASystemId::TypeElementTable), "100002 100006 100009");
    EXPECT_EQ(TableIds(target, ASystemId::InstanceElementTable), "100007 100008");
    // The relation from type to instances must be kept under the new ids as well, not just the id
    // stored in each instance.
    const std::set<AObjectId>& instances =
        target.GetElementRelation(100006).GetDependency(AAtomRelation::InstanceOf);
    EXPECT_EQ(instances, (std::set<AObjectId>{100007, 100008}));
    // Four records, but a single step in the undo list, as they were committed in one transaction.
    ASSERT_EQ(target.GetUndoManager()->GetUndoList().size(), steps + 1);

    target.GetUndoManager()->Undo();
    for (long id = 100006; id <= 100009; ++id)
        EXPECT_EQ(target.FindElement(id), nullptr) << id;
    for (std::size_t i = 0; i < kTables.size(); ++i)
        EXPECT_EQ(TableIds(target, kTables[i]), tablesBefore[i]);
    // Redo files the same element object again, not a copy, so a pointer taken before the Undo
    // still matches.
    target.GetUndoManager()->Redo();
    EXPECT_EQ(target.FindElement(100009), pair);
    EXPECT_EQ(TableIds(target, ASystemId::InstanceElementTable), "100007 100008");
}

// A packed model and a packed assembly give back each number as saved: the parameters of every number
// type, and where an instance stands.
TEST(PackedFiles, NumbersReadBackAsTheSameNumbers)
{
    ScopedTestScripts scripts;
    TempFolder folder;
    const std::shared_ptr<AParameterItemSet> numbers = ExactNumberSet();

    auto box = StableBox();
    for (const auto& entry : *numbers)
        box->GetParameters()->AddParameter(entry.second);
    AProceduralElemSerializer models;
    ASSERT_TRUE(models.Save(folder.WFile("exact.zsmm"), box));
    const std::shared_ptr<AProceduralElement> model = models.Load(folder.WFile("exact.zsmm"));
    ASSERT_NE(model, nullptr);
    ExpectSameNumbers(*numbers, *model->GetParameters());

    // Values that a shortened number text would spoil: 0.1 + 1e-12 differs from 0.1 only in the
    // twelfth decimal, 25.4 / 3 has no finite decimal form, -1e-300 would become zero with fixed
    // decimals, and 1234567 has one digit more than the six a stream writes by default.
    const AMath::Vector3 place(1234.5678, 0.1 + 1e-12, 25.4 / 3);
    const AMath::Vector3 turn(100.0 / 7, -1e-300, 1234567);
    {
        ADocument source;
        FillAssemblySource(source);
        // The setter inside FillAssemblySource ended with that function, so the edits below need
        // one of their own.
        AUndoSetter quiet(&source);
        const auto type = std::dynamic_pointer_cast<AProceduralElement>(source.FindElement(100002));
        ASSERT_NE(type, nullptr);
        for (const auto& entry : *numbers)
            type->GetParameters()->AddParameter(entry.second);
        const auto left = std::dynamic_pointer_cast<AInstanceElement>(source.FindElement(100003));
        ASSERT_NE(left, nullptr);
        left->SetTranslation(place);
        left->SetRotation(turn);
        ASSERT_TRUE(AAssemblyElemSerializer().Save(folder.WFile("exact.zsam"), &source, 100005));
    }
    std::shared_ptr<ADocument> read;
    AObjectId readId;
    ASSERT_TRUE(AAssemblyElemSerializer().Load(folder.WFile("exact.zsam"), read, readId));
    const auto type = std::dynamic_pointer_cast<AProceduralElement>(read->FindElement(100002));
    ASSERT_NE(type, nullptr);
    ExpectSameNumbers(*numbers, *type->GetParameters());
    const auto left = std::dynamic_pointer_cast<AInstanceElement>(read->FindElement(100003));
    ASSERT_NE(left, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(SameNumber(place[i], left->GetTranslation()[i])) << i;
        EXPECT_TRUE(SameNumber(turn[i], left->GetRotation()[i])) << i;
    }
}

// A document of a database view and two elements 100001 and 100002 merged into one whose counter is
// 100005.
TEST(MergeDocument, NumbersFromTheTargetCounterAndLeavesTheViewBehind)
{
    // Without New this document has no view of its own, so A gets 100001, B 100002 and the view
    // added last 100003.
    ADocument other;
    {
        AUndoSetter quiet(&other);
        for (const wchar_t* name : {L"A", L"B"})
        {
            auto element = std::make_shared<AElement>();
            element->SetName(name);
            other.AddElement(element, false);
        }
        other.AddElement(std::make_shared<ADBView>(), false);
    }
    ADocument target;
    // Sets the last number handed out, not the next one: the first merged element becomes 100006.
    target.SetId(100005);
    std::map<AObjectId, AObjectId> idMap;
    EventRecorder events;
    LogCapture log;
    target.MergeDocument(&other, idMap);
    // The map leads from the id in the merged document to the id in the target. 100003, the view,
    // has no entry.
    EXPECT_EQ(idMap, (std::map<AObjectId, AObjectId>{{100001, 100006}, {100002, 100007}}));
    // The counter stops at the last number used, so the view left behind leaves no gap.
    EXPECT_EQ(long(target.GetId()), 100007);
    ASSERT_NE(target.FindElement(100006), nullptr);
    EXPECT_EQ(target.FindElement(100006)->GetName(), L"A");
    EXPECT_EQ(long(target.FindElement(100006)->GetId()), 100006);
    EXPECT_EQ(target.FindElement(100006)->GetDocument(), &target);
    EXPECT_EQ(target.FindElement(100007)->GetName(), L"B");
    EXPECT_EQ(target.FindElement(100008), nullptr);
    EXPECT_EQ(TableIds(target, ASystemId::DBViewTable), "");
    EXPECT_TRUE(events.Lines().empty());
    // No transaction was open: each add record is refused as any unscoped record is.
    EXPECT_TRUE(LoggedExactly(log, {"Transaction is empty!", "Transaction is empty!"}));
}

// A counter set back below the filed ids hands out none of them again.
TEST(MergeDocument, ACounterSetBehindTheFiledIdsTakesNoneOfThem)
{
    ADocument other;
    {
        AUndoSetter quiet(&other);
        other.AddElement(std::make_shared<AElement>(), false);
    }
    ADocument target;
    FillDocument(target);
    const std::shared_ptr<AElement> plain = target.FindElement(100005);
    // Plain counting from here would give 100002 next, an id already filed in the target. The
    // merge has to go past the highest filed id, 100005, and so begins at 100006.
    target.SetId(100001);
    std::map<AObjectId, AObjectId> idMap;
    AUndoSetter quiet(&target);
    target.MergeDocument(&other, idMap);
    EXPECT_EQ(idMap, (std::map<AObjectId, AObjectId>{{100001, 100006}}));
    EXPECT_EQ(target.FindElement(100005), plain);
    EXPECT_NE(target.FindElement(100006), nullptr);
    EXPECT_EQ(long(target.GetId()), 100006);
}

// References to elements that did not come along are dropped, never thrown: every element is filed.
TEST(MergeDocument, ReferencesOutsideTheMergedDocumentAreDropped)
{
    ADocument other;
    std::shared_ptr<AGeometryInstanceElement> loose, placed;
    std::shared_ptr<AAssemblyElement> pair;
    {
        AUndoSetter quiet(&other);
        auto type = std::make_shared<AProceduralElement>();
        other.AddElement(type, false);
        loose = std::make_shared<AGeometryInstanceElement>();
        // No element of this document has the id 424242, so the merge has no new number for it.
        loose->AddConnectReference(L"End", 424242);
        other.AddElement(loose, false);
        placed = std::make_shared<AGeometryInstanceElement>();
        placed->SetTypeElementId(type->GetId());
        // One reference that stays inside the merge and one that leads out of it, on the same
        // instance: the first must be renumbered and the second dropped, without one affecting the
        // other.
        placed->AddConnectReference(L"Start", loose->GetId());
        placed->AddConnectReference(L"Gone", 424243);
        other.AddElement(placed, false);
        pair = std::make_shared<AAssemblyElement>();
        pair->AddInstance(loose->GetId());
        pair->AddInstance(424242);
        other.AddElement(pair, false);
    }
    ADocument target;
    FillDocument(target);
    std::map<AObjectId, AObjectId> idMap;
    AUndoTransaction transaction(&target, L"Add Assembly");
    transaction.Start();
    target.MergeDocument(&other, idMap);
    transaction.Commit();
    EXPECT_EQ(idMap.size(), 4u);
    // The merge files the very element objects of the other document. By order of adding, type,
    // loose, placed and pair go from 100001 to 100004 over to 100006 to 100009.
    EXPECT_EQ(target.FindElement(100007), loose);
    EXPECT_EQ(long(loose->GetTypeElementId()), long(AObjectId::InvalidObjectId));
    EXPECT_TRUE(loose->GetConnectReferences().empty());
    EXPECT_EQ(target.FindElement(100008), placed);
    EXPECT_EQ(long(placed->GetTypeElementId()), 100006);
    EXPECT_EQ(placed->GetConnectReferences(), (std::map<std::wstring, AObjectId>{{L"Start", 100007}}));
    // Of the two members only loose came along; the unknown id is taken out of the set instead of
    // staying as a dead entry.
    EXPECT_EQ(pair->GetInstanceIds(), (std::set<AObjectId>{100007}));
    EXPECT_EQ(TableIds(target, ASystemId::InstanceElementTable), "100007 100008");
    EXPECT_EQ(target.GetUndoManager()->GetUndoList().size(), 1u);
}

// An element whose renumbering fails the way a lookup with map::at fails.
class ThrowingRemap : public AElement
{
public:
    // MergeDocument has its elements translate their stored ids through this method, so throwing
    // here makes the merge fail in the middle of its renumbering.
    void RemapElementId(const std::map<AObjectId, AObjectId>&) override
    {
        throw std::out_of_range("invalid map<K, T> key");
    }
};

// Renumbering happens before anything is filed: an element that fails it leaves no half merge.
TEST(MergeDocument, ARenumberingThatFailsFilesNothing)
{
    ADocument other;
    {
        AUndoSetter quiet(&other);
        other.AddElement(std::make_shared<AElement>(), false);
        // The failing element comes second. A merge that filed each element right after
        // renumbering it would already have put the first one into the target.
        other.AddElement(std::make_shared<ThrowingRemap>(), false);
    }
    ADocument target;
    FillDocument(target);
    const std::string before = SavedText(target);
    std::map<AObjectId, AObjectId> idMap;
    AUndoTransaction transaction(&target, L"Add Assembly");
    transaction.Start();
    // The exception must reach the caller and not be swallowed by the merge.
    EXPECT_THROW(target.MergeDocument(&other, idMap), std::out_of_range);
    // The transaction is still open after the failure. Committing it with no records adds no step
    // to the undo list, as checked below.
    transaction.Commit();
    EXPECT_EQ(SavedText(target), before);
    // The caller's map stays empty as well, so it never names ids that were not filed.
    EXPECT_TRUE(idMap.empty());
    EXPECT_TRUE(target.GetUndoManager()->GetUndoList().empty());
}

// One row of the table of merges that are turned down with a log message and no other effect. The
// setup may change either document before it returns the one to merge, which may also be null or
// the target itself.
struct RefusedMerge
{
    std::string name;
    std::function<ADocument*(ADocument& target, ADocument& other)> setup; // the document to merge
    std::string message;
};

// GoogleTest finds this overload by the type's namespace and prints the row's name; without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const RefusedMerge& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedMergeTest : public ::testing::TestWithParam<RefusedMerge>
{
};

TEST_P(RefusedMergeTest, ChangesNothing)
{
    const RefusedMerge& c = GetParam();
    ADocument target;
    FillDocument(target);
    ADocument other;
    {
        AUndoSetter quiet(&other);
        other.AddElement(std::make_shared<AElement>(), false);
        other.AddElement(std::make_shared<AElement>(), false);
    }
    ADocument* merged = c.setup(target, other);
    // Both texts are taken after the setup, so a counter that the setup moved is part of the
    // baseline and does not count as a change by the merge.
    const std::string targetBefore = SavedText(target);
    const std::string otherBefore = SavedText(other);
    std::map<AObjectId, AObjectId> idMap;
    LogCapture log;
    target.MergeDocument(merged, idMap);
    // Exactly one message, so a refusal must stop the merge at once and not go on to log once for
    // each element.
    EXPECT_TRUE(LoggedExactly(log, {c.message}));
    EXPECT_TRUE(idMap.empty());
    EXPECT_EQ(SavedText(target), targetBefore);
    EXPECT_EQ(SavedText(other), otherBefore);
    // The elements were not taken over either: the first one still names its old document as
    // owner.
    EXPECT_EQ(other.FindElement(100001)->GetDocument(), &other);
}

const RefusedMerge kRefusedMerges[] = {
    {"NoDocument", [](ADocument&, ADocument&) { return nullptr; }, "Document is NULL!"},
    {"Itself", [](ADocument& target, ADocument&) { return &target; }, "Can't merge a document into itself!"},
    {"CounterAtTheTop",
     [](ADocument& target, ADocument& other)
     {
         // The counter stands at 2147483646, which leaves one more id in 32 bits, while the other
         // document brings two elements. The merge must see this beforehand and not file the first
         // and fail on the second.
         target.SetId(INT32_MAX - 1);
         return &other;
     },
     "Too many elements to merge!"},
};

// Each row runs as a test of its own with new documents, so a counter moved by one row cannot
// reach the next.
INSTANTIATE_TEST_SUITE_P(Table, RefusedMergeTest, ::testing::ValuesIn(kRefusedMerges), CaseName());

} // namespace
