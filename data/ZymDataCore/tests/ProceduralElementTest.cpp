// Procedural elements: the geometry script's run and its outcomes, node styles and annotations from
// the returned shapes, the stable cache, parameters, the XML form and the road through a document.
#include "DataCoreTestUtil.h"
#include "TestScriptService.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymDataCore/ADynamicElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymDataCore/AReturnShapesCache.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymGeomData/ABuildManager.h>
#include <ZymGeomData/AScriptSource.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupEntity.h>

using namespace ZymTest;

namespace
{

// Parameters are created with DoubleValue and later set through that same type. BoolValue is the
// type in which the Stable flag is read back.
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;

// A procedural element with the parameter Length whose geometry script is `script` in `language`.
std::shared_ptr<AProceduralElement> Procedural(const std::wstring& script, double length = 10,
                                               const std::wstring& language = kTestLanguage)
{
    // Only sets the element up. The language and text go straight into the content object the
    // element already holds, and no script runs until an entity is asked for or the element is
    // regenerated.
    auto element = std::make_shared<AProceduralElement>();
    element->GetParameters()->AddParameter(
        std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(length), AdParamDef()));
    element->GetGeometryScript()->m_Language = language;
    element->GetGeometryScript()->m_Content = script;
    return element;
}

// A procedural element that meets both conditions for the shared cache: the stable flag and a
// GUID, which is the cache key. Tests use different GUIDs because the cache is reached through one
// shared instance.
std::shared_ptr<AProceduralElement> Stable(const std::wstring& script, const std::wstring& guid,
                                           double length = 10)
{
    auto element = Procedural(script, length);
    element->SetStable(true);
    element->SetTypeGuid(guid);
    return element;
}

// Asks for the entity in a fresh context. On an element that has not run yet this call runs the
// script, so tests also use it just to trigger the first run.
std::shared_ptr<AEntity> EntityOf(AGeometryElement& element)
{
    AModelContext context;
    return element.GetEntity(context);
}

// Each row of the returned shapes as four slots: "F" a face style, "-" empty, "?" anything else.
std::vector<std::string> StyleRows(const AReturnShapes& shapes)
{
    std::vector<std::string> rows;
    for (const AReturnShapes::StyleRow& row : shapes.GetStyleData())
    {
        std::string text;
        // The null test comes first, so an empty slot gives "-" and only a filled slot of another
        // style type gives "?". A row with a face style in its first slot reads "F---".
        for (const auto& style : row)
            text += style == nullptr ? "-" : std::dynamic_pointer_cast<AFaceStyle>(style) ? "F" : "?";
        rows.push_back(text);
    }
    return rows;
}

// A group node with `count` entity-node children, as a geometry instance builds one per shape.
std::shared_ptr<AGroupSceneNode> GroupOf(int count)
{
    // The child nodes carry no entity: styles are handed out by position, so only the number of
    // children matters.
    auto group = std::make_shared<AGroupSceneNode>();
    for (int i = 0; i < count; ++i)
        group->AddChildNode(std::make_shared<AEntitySceneNode>());
    return group;
}

// The styles of the child nodes in the same notation as StyleRows, so both can be compared with
// the same strings. Here any style that is not null counts as "F", without a check of its type.
std::vector<std::string> ChildStyles(const AGroupSceneNode& group)
{
    std::vector<std::string> rows;
    for (const auto& child : group.GetChildNodes())
    {
        std::string text;
        for (const auto& style : child->GetStyles())
            text += style == nullptr ? "-" : "F";
        rows.push_back(text);
    }
    return rows;
}

// One row of the outcome table: the language and script of a second run, then what the log and the
// element must show after it. The run before is the same for all rows, a good "box 0".
struct RunCase
{
    std::string name;
    std::wstring language;
    std::wstring script;
    // Compared whole and in order, so an extra line fails the row too. The levels below run
    // parallel: entry i is the level of message i.
    std::vector<std::string> messages;
    std::vector<LogLevel> levels;
    // Face meshes of the entity; -1 for none.
    int faces;
    // The element's shapes after the run; the run before left one box.
    int topoShapes;
    // -1 when the element holds no returned shapes afterwards.
    int returnedShapes;
    // Above zero, the element must show the node of the returned shapes; at zero its annotation
    // node must be null.
    int annotations;
    std::vector<std::string> styles;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name when a
// test fails. Without it the struct would be printed as raw bytes.
void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

// The failing rows share one pattern, -1, 1, -1, 0: no entity and no returned shapes, while the
// single shape of the run before stays. That holds even where the script had made boxes before it
// failed, as in "box 0; box 100; fail".
const RunCase kRuns[] = {
    {"ThreeShapesWithAFaceStyleOnShape1",
     kTestLanguage,
     L"box 0; box 100; box 200; face 1",
     {},
     {},
     18,
     3,
     3,
     0,
     {"----", "F---", "----"}},
    // A good run without shapes has an empty model: no face, no shape of the run before.
    {"NoShapeOneAnnotation", kTestLanguage, L"annotation", {}, {}, 0, 0, 0, 1, {}},
    {"NoLanguage", L"", L"box 0", {"Geometry Script content is invalid!"}, {LOG_CRITICAL}, -1, 1, -1, 0, {}},
    // An emptied editor: the line says so.
    {"NoFileAndNoText",
     kTestLanguage,
     L"",
     {"The script is empty: there is nothing to run"},
     {LOG_CRITICAL},
     -1,
     1,
     -1,
     0,
     {}},
    {"UnknownLanguage",
     L"Nowhere",
     L"box 0",
     {"Can't find script service!", "Script Engine is NULL", "Failed to run procedural element!"},
     {LOG_CRITICAL, LOG_CRITICAL, LOG_ERROR},
     -1,
     1,
     -1,
     0,
     {}},
    {"EngineFails",
     kTestLanguage,
     L"box 0; error",
     {"Failed to run procedural element!"},
     {LOG_ERROR},
     -1,
     1,
     -1,
     0,
     {}},
    {"EngineThrows",
     kTestLanguage,
     L"box 0; throw",
     {"Failed to run procedural element!"},
     {LOG_ERROR},
     -1,
     1,
     -1,
     0,
     {}},
    {"ScriptReportsFailure",
     kTestLanguage,
     L"box 0; box 100; fail",
     {"the script declared its run failed"},
     {LOG_CRITICAL},
     -1,
     1,
     -1,
     0,
     {}},
};

class ProceduralRun : public ::testing::TestWithParam<RunCase>
{
protected:
    // GoogleTest builds a new fixture for each row, so the test scripts are set up before the body
    // starts and released after it ends.
    ScopedTestScripts scripts;
};

class ProceduralElement : public ::testing::Test
{
protected:
    // Tests compare Runs() with plain numbers such as 1 or 2, which relies on the count starting
    // at zero in the new fixture each test gets.
    ScopedTestScripts scripts;
};

} // namespace

TEST_P(ProceduralRun, GivesTheEntityLogShapesAndReturnedShapesOfItsOutcome)
{
    const RunCase& c = GetParam();
    // A good run first, so that a failing second run has something to lose: an entity, a shape and
    // returned shapes.
    auto element = Procedural(L"box 0");
    ASSERT_TRUE(IsEntity(EntityOf(*element), 6, AMath::Vector3(0, 0, 0), AMath::Vector3(10, 20, 30)));
    const auto previousShape = element->GetTopoShapes().front();

    // The script is changed inside the content object, which by itself starts nothing; Regenerate
    // below makes the second run. The log capture opens after the first run, so it holds only
    // lines of the second.
    element->GetGeometryScript()->m_Language = c.language;
    element->GetGeometryScript()->m_Content = c.script;
    LogCapture log;
    element->Regenerate(2);
    EXPECT_EQ(log.Messages(), c.messages);
    EXPECT_EQ(log.Levels(), c.levels);
    // Emptied so that the next check sees only what asking for the entity writes.
    log.Clear();
    // Asking for the entity after the regeneration runs nothing again, not even when it made none:
    // one run, one report.
    const std::shared_ptr<AEntity> entity = EntityOf(*element);
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    // -1 and 0 are different outcomes: -1 demands a null entity, while 0, as in
    // NoShapeOneAnnotation, goes through FaceCount.
    if (c.faces < 0)
    {
        EXPECT_EQ(entity, nullptr);
    }
    else
    {
        EXPECT_EQ(FaceCount(entity), c.faces);
    }
    EXPECT_EQ(static_cast<int>(element->GetTopoShapes().size()), c.topoShapes);
    // In this table one shape means a failed run, and the comparison shows it is the very shape of
    // the first run, not an equal new one. A row for a good run with a single box would not fit
    // this branch.
    if (c.topoShapes == 1)
    {
        EXPECT_EQ(element->GetTopoShapes().front(), previousShape);
    }

    const std::shared_ptr<AReturnShapes>& returned = element->GetReturnShapes();
    // A failed run also drops the returned shapes of the good run before it, and the annotation
    // node with them. The return keeps the null pointer away from the checks below.
    if (c.returnedShapes < 0)
    {
        EXPECT_EQ(returned, nullptr);
        EXPECT_EQ(element->GetAnnotationNode(), nullptr);
        return;
    }
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned->GetSize(), c.returnedShapes);
    // The element and its returned shapes must hand out the same entity object, not two equal
    // ones.
    EXPECT_EQ(returned->GetEntity(), entity);
    EXPECT_EQ(returned->GetAnnotationNodeCount(), c.annotations);
    EXPECT_EQ(StyleRows(*returned), c.styles);
    // The nodes are asked for only when there are some; otherwise the expected value is a null
    // pointer.
    const std::shared_ptr<ASceneNode> annotations =
        c.annotations > 0 ? returned->GetAnnotationNodes() : std::shared_ptr<ASceneNode>();
    EXPECT_EQ(element->GetAnnotationNode(), annotations);
}

// CaseName() supplies the last part of each test's name. GoogleTest requires these parts to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ProceduralRun, ::testing::ValuesIn(kRuns), CaseName());

TEST_F(ProceduralElement, ThreeShapesMakeOneGroupEntityWhoseNodesTakeTheStyleRows)
{
    auto element = Procedural(L"box 0; box 100; box 200; face 1");
    const auto group = std::dynamic_pointer_cast<AGroupEntity>(EntityOf(*element));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetAll().size(), 3u);
    // Three boxes of 6 faces give 18. The last box starts at x 200 and is Length 10 long, so the
    // group reaches 210.
    EXPECT_TRUE(IsEntity(group, 18, AMath::Vector3(0, 0, 0), AMath::Vector3(210, 20, 30)));

    // Row i of the style data goes to child i. "face 1" filled only row 1, so only the second
    // child gets a style, and the group node's own four slots stay empty.
    const auto node = GroupOf(3);
    element->ApplyNodeStyle(node);
    EXPECT_EQ(ChildStyles(*node), (std::vector<std::string>{"----", "F---", "----"}));
    EXPECT_EQ(node->GetStyles(), std::vector<std::shared_ptr<ANodeStyle>>(4));

    // Children beyond the shapes, and shapes beyond the children, are left alone.
    const auto wider = GroupOf(4);
    element->ApplyNodeStyle(wider);
    EXPECT_EQ(ChildStyles(*wider), (std::vector<std::string>{"----", "F---", "----", "----"}));
    const auto narrower = GroupOf(2);
    element->ApplyNodeStyle(narrower);
    EXPECT_EQ(ChildStyles(*narrower), (std::vector<std::string>{"----", "F---"}));
}

TEST_F(ProceduralElement, ApplyNodeStyleNeedsReturnedShapesAndAGroupNode)
{
    // Nothing has run yet, so there are no returned shapes: the call leaves the node alone and
    // logs nothing. The node type is only complained about once shapes exist.
    auto element = Procedural(L"box 0; face 0");
    LogCapture log;
    const auto before = GroupOf(1);
    element->ApplyNodeStyle(before);
    EXPECT_EQ(ChildStyles(*before), (std::vector<std::string>{"----"}));
    EXPECT_TRUE(log.Messages().empty());

    EntityOf(*element);
    element->ApplyNodeStyle(std::make_shared<AEntitySceneNode>());
    EXPECT_TRUE(LoggedExactly(log, {"Not Group Node !"}, LOG_CRITICAL));
    log.Clear();
    // A null node is reported like a node of the wrong type. The log was cleared before, so the
    // single line expected belongs to this call.
    element->ApplyNodeStyle(nullptr);
    EXPECT_TRUE(LoggedExactly(log, {"Not Group Node !"}, LOG_CRITICAL));
}

TEST_F(ProceduralElement, StableElementsOfOneGuidShareOneRunAndOneEntity)
{
    auto first = Stable(L"box 0; annotation", L"{guid-1}");
    // The script and Length differ from the first element's on purpose. If this element ran its
    // own script, it would show 12 faces and boxes 99 long instead of the first one's single box.
    auto second = Stable(L"box 0; box 100", L"{guid-1}", 99);
    const auto entity = EntityOf(*first);
    ASSERT_TRUE(IsEntity(entity, 6, AMath::Vector3(0, 0, 0), AMath::Vector3(10, 20, 30)));
    EXPECT_EQ(scripts.Runs(), 1);

    EXPECT_EQ(EntityOf(*second), entity);
    EXPECT_EQ(scripts.Runs(), 1);
    EXPECT_EQ(second->GetReturnShapes(), first->GetReturnShapes());
    EXPECT_EQ(second->GetAnnotationNode(), first->GetAnnotationNode());
    // The second element took everything from the cache without a run, so it has no shapes of its
    // own, although it shares the entity and the returned shapes.
    EXPECT_TRUE(second->GetTopoShapes().empty());
    EXPECT_EQ(AReturnShapesCache::Instance().GetObject(L"{guid-1}"), first->GetReturnShapes());
    EXPECT_EQ(first->GetReturnShapes()->GetName(), L"{guid-1}");

    // Later changes to the script or the parameters are deliberately not seen.
    first->GetGeometryScript()->m_Content = L"box 0; box 100; box 200";
    first->GetParameters()->FindParameter(L"Length")->SetTypedValue<DoubleValue>(70);
    first->Regenerate(2);
    EXPECT_EQ(EntityOf(*first), entity);
    EXPECT_EQ(scripts.Runs(), 1);
    EXPECT_EQ(first->GetTopoShapes().size(), 1u);
}

TEST_F(ProceduralElement, OnlyStableElementsWithAGuidUseTheCache)
{
    struct Case
    {
        std::string name;
        bool stable;
        std::wstring guid;
    };
    // Each case lacks one of the two conditions, so neither is enough alone.
    const Case cases[] = {{"stable without guid", true, L""}, {"guid without stable", false, L"{guid-2}"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cache outlives a single case, so it is emptied here; entries left by other tests
        // would break the size check below.
        AReturnShapesCache::Instance().Clear();
        const int runs = scripts.Runs();
        auto first = Procedural(L"box 0");
        auto second = Procedural(L"box 0");
        // The braced list holds copies of the two pointers, but the setters reach the same
        // elements, so first and second are both changed.
        for (auto& element : {first, second})
        {
            element->SetStable(c.stable);
            element->SetTypeGuid(c.guid);
        }
        const auto entity = EntityOf(*first);
        EXPECT_NE(EntityOf(*second), entity);
        first->Regenerate(2);
        EXPECT_NE(EntityOf(*first), entity);
        // Three runs: one for each element's first entity and one for Regenerate. Asking again
        // after Regenerate adds none. The fixture's count goes on through the loop, so the second
        // case starts at 3 and must end at 6.
        EXPECT_EQ(scripts.Runs(), runs + 3);
        EXPECT_EQ(AReturnShapesCache::Instance().size(), 0);
        EXPECT_EQ(first->GetReturnShapes()->GetName(), L"");
    }
}

TEST_F(ProceduralElement, AFailedStableRunFilesNothing)
{
    auto first = Stable(L"fail", L"{guid-3}");
    EXPECT_EQ(EntityOf(*first), nullptr);
    EXPECT_EQ(AReturnShapesCache::Instance().GetObject(L"{guid-3}"), nullptr);
    // With nothing filed under the GUID, the corrected script gets its chance: asking for the
    // entity again is enough for a second run, and this good one is filed.
    first->GetGeometryScript()->m_Content = L"box 0";
    EXPECT_NE(EntityOf(*first), nullptr);
    EXPECT_NE(AReturnShapesCache::Instance().GetObject(L"{guid-3}"), nullptr);
    EXPECT_EQ(scripts.Runs(), 2);
}

TEST_F(ProceduralElement, ListsStableAfterTheGenericParameters)
{
    auto element = Procedural(L"box 0");
    auto set = std::make_shared<AParameterItemSet>();
    // The listing goes into the caller's set and holds the group entry as well as the parameters.
    // Stable refers to that group by its id.
    element->ListParameters(set);
    std::vector<std::wstring> ids;
    for (const auto& entry : *set)
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"FoundationGroup", L"Length", L"Name", L"Stable"}));
    const auto stable = set->FindParameter(ATypeElement::Stable);
    EXPECT_FALSE(stable->GetTypedValue<BoolValue>());
    EXPECT_EQ(stable->GetParamDef().GetGroupId(), AElement::FoundationGroup);
    EXPECT_EQ(stable->GetParamDef().GetCaption(), L"Stable");
    EXPECT_TRUE(stable->GetParamDef().IsVisible());
    EXPECT_FALSE(stable->GetParamDef().IsGroup());

    // A filled set shows the element's current flag.
    element->SetStable(true);
    element->ListParameters(set);
    // Looked up again rather than read through the earlier pointer, so the check does not depend
    // on whether listing updates the entry or replaces it.
    EXPECT_TRUE(set->FindParameter(ATypeElement::Stable)->GetTypedValue<BoolValue>());
}

TEST_F(ProceduralElement, OwnParametersAskForGeometryAndStyle)
{
    auto element = Procedural(L"box 0");
    // 6 is 2 | 4, so it includes the hint 2 that these tests regenerate with. Name, Stable and a
    // null parameter ask for nothing.
    EXPECT_EQ(element->GetRegenHint(element->GetParameter(L"Length")), 6u);
    EXPECT_EQ(element->GetRegenHint(element->GetParameter(AElement::Name)), 0u);
    EXPECT_EQ(element->GetRegenHint(element->GetParameter(ATypeElement::Stable)), 0u);
    EXPECT_EQ(element->GetRegenHint(nullptr), 0u);
}

TEST_F(ProceduralElement, CopiesShareTheScriptAndTheReturnedShapes)
{
    auto element = Procedural(L"box 0");
    // Run first, so the copies have real results to share; otherwise the comparison of the
    // returned shapes would pass with two null pointers.
    EntityOf(*element);
    AProceduralElement copy(*element);
    // Both hold the same content object, so editing the script through the copy also changes the
    // original.
    EXPECT_EQ(copy.GetGeometryScript(), element->GetGeometryScript());
    EXPECT_EQ(copy.GetReturnShapes(), element->GetReturnShapes());
    EXPECT_EQ(copy.GetTopoShapes(), element->GetTopoShapes());
    AProceduralElement assigned;
    assigned = *element;
    EXPECT_EQ(assigned.GetGeometryScript(), element->GetGeometryScript());
    EXPECT_EQ(assigned.GetReturnShapes(), element->GetReturnShapes());
}

TEST_F(ProceduralElement, XmlHoldsTheScriptAndNothingOfTheRun)
{
    auto element = Stable(L"box 0; annotation", L"{guid-4}", 12);
    element->SetName(L"ProGeom");
    // The run comes before writing, so shapes, an annotation and returned shapes exist and would
    // show in the text if they were saved.
    EntityOf(*element);
    const std::string text = ObjectText(*element);
    EXPECT_NE(text.find("<AGeometryElement/><ATopoShapeElement/><AProceduralElement><m_GeomScriptContent "
                        "type=\"AScriptContent\">"),
              std::string::npos)
        << text;

    // The object is created from its class name alone and owned by the unique_ptr; `read` only
    // points into it.
    std::unique_ptr<AObject> object(AObject::CreateObject(L"AProceduralElement"));
    auto* read = dynamic_cast<AProceduralElement*>(object.get());
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(ReadObjectText(text, *read));
    EXPECT_EQ(ObjectText(*read), text);
    EXPECT_EQ(read->GetGeometryScript()->m_Content, L"box 0; annotation");
    EXPECT_EQ(read->GetGeometryScript()->m_Language, kTestLanguage);
    EXPECT_TRUE(read->IsStable());
    EXPECT_EQ(read->GetTypeGuid(), L"{guid-4}");
    // Reading restores the script, flag and GUID but runs nothing, so there are no results yet.
    EXPECT_EQ(read->GetReturnShapes(), nullptr);
    EXPECT_TRUE(read->GetTopoShapes().empty());
}

TEST_F(ProceduralElement, MainRoadRegeneratesChangesAndUndoesTheBox)
{
    ADocument document;
    document.New();
    auto element = Procedural(L"box 0");
    element->SetName(L"ProGeom");
    document.AddElement(element, true);

    EXPECT_EQ(document.RegenElement(element, 2u), 2);
    EXPECT_TRUE(IsEntity(EntityOf(*element), 6, AMath::Vector3(0, 0, 0), AMath::Vector3(10, 20, 30)));

    auto length = element->GetParameter(L"Length");
    length->SetTypedValue<DoubleValue>(45);
    {
        AUndoTransaction transaction(&document, L"Modify Parameter");
        transaction.Start();
        // The new Length reaches the element inside the started transaction, which is what lets
        // Undo bring back 10. The regeneration follows SetParameter because the script has to see
        // the new value.
        ASSERT_TRUE(element->SetParameter(length));
        EXPECT_EQ(document.RegenElement(element, length), 2);
        transaction.Commit();
    }
    EXPECT_TRUE(IsEntity(EntityOf(*element), 6, AMath::Vector3(0, 0, 0), AMath::Vector3(45, 20, 30)));

    // No regeneration is called here by the test: after Undo and after Redo, asking for the entity
    // must already give the box of the restored Length.
    document.GetUndoManager()->Undo();
    EXPECT_TRUE(IsEntity(EntityOf(*element), 6, AMath::Vector3(0, 0, 0), AMath::Vector3(10, 20, 30)));
    document.GetUndoManager()->Redo();
    EXPECT_TRUE(IsEntity(EntityOf(*element), 6, AMath::Vector3(0, 0, 0), AMath::Vector3(45, 20, 30)));
}

TEST_F(ProceduralElement, SavedAndReopenedTheDocumentRebuildsTheSameBoxes)
{
    ADocument saved;
    saved.New();
    auto element = Procedural(L"box 0", 35);
    element->SetName(L"ProGeom");
    saved.AddElement(element, true);
    auto dynamic = std::make_shared<ADynamicElement>();
    dynamic->SetName(L"Built");
    dynamic->GetParameters()->AddParameter(
        std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(15), AdParamDef()));
    auto source = std::make_shared<AScriptSource>();
    source->m_Content->m_Language = kTestLanguage;
    source->m_Content->m_Content = L"box 0; box 100";
    dynamic->GetBuildManager()->AddBuilder(source);
    saved.AddElement(dynamic, true);
    // Both elements are built before saving, so the text check covers a document whose scripts
    // have run.
    saved.RegenElement(element, 2u);
    saved.RegenElement(dynamic, 2u);
    const std::string text = SavedText(saved);
    // The saved text is held against a stored file, so a deliberate change to the XML form needs
    // that file updated too.
    ExpectMatchesGolden(text, "ProceduralDocument.xml");

    TempFolder folder;
    AArchiveZip out;
    out.SetFile(folder.WFile("part.zcmp"));
    ASSERT_TRUE(saved.Save(out));
    ADocument loaded;
    LogCapture log;
    AArchiveZip in;
    in.SetFile(folder.WFile("part.zcmp"));
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_TRUE(LoggedExactly(log, {}));
    EXPECT_EQ(SavedText(loaded), text);

    // Loading regenerated every element: the entities are there before anyone asks.
    const int runs = scripts.Runs();
    // Found by the id of the saved element, so this also shows that ids survive saving and
    // loading.
    auto reopened = std::dynamic_pointer_cast<AProceduralElement>(loaded.FindElement(element->GetId()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetTopoShapes().size(), 1u);
    EXPECT_TRUE(IsEntity(EntityOf(*reopened), 6, AMath::Vector3(0, 0, 0), AMath::Vector3(35, 20, 30)));
    auto rebuilt = std::dynamic_pointer_cast<ADynamicElement>(loaded.FindElement(dynamic->GetId()));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetBuildManager()->GetSourceCount(), 1);
    // Two boxes of 6 faces; the second starts at 100 and is 15 long, hence 115. The run count
    // below is unchanged since loading, so neither entity was built on demand.
    EXPECT_TRUE(IsEntity(EntityOf(*rebuilt), 12, AMath::Vector3(0, 0, 0), AMath::Vector3(115, 20, 30)));
    EXPECT_EQ(scripts.Runs(), runs);

    // The reloaded script, language and Length must also work in a new run, not just in the one
    // made while loading.
    EXPECT_EQ(loaded.RegenElement(reopened, 2u), 2);
    EXPECT_TRUE(IsEntity(EntityOf(*reopened), 6, AMath::Vector3(0, 0, 0), AMath::Vector3(35, 20, 30)));
}
