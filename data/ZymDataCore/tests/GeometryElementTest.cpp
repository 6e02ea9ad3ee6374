// Geometry elements: the cached entity and Geometry regeneration; topo-shape elements; dynamic
// elements built by their build manager from their own parameters, and their XML form.
#include "DataCoreTestUtil.h"
#include "TestScriptService.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/ADynamicElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/ATopoShapeElement.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymGeomData/ABuildManager.h>
#include <ZymGeomData/AMultiSource.h>
#include <ZymGeomData/AScriptSource.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ATopoEntity.h>

using namespace ZymTest;

namespace
{

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

// A geometry element whose creation gives `next` and is counted.
class CountingGeometry : public AGeometryElement
{
public:
    // What the next creation returns; null stands for a creation that fails.
    std::shared_ptr<AEntity> next;
    // Counts the calls of CreateEntity, including those that give null, so an answer from the
    // cache shows as an unchanged count.
    int creations = 0;

protected:
    std::shared_ptr<AEntity> CreateEntity(AModelContext&) override
    {
        ++creations;
        return next;
    }
};

// A dynamic element with the parameter Length whose manager holds one script source running `script`.
std::shared_ptr<ADynamicElement> Dynamic(const std::wstring& script, double length = 10)
{
    auto element = std::make_shared<ADynamicElement>();
    element->GetParameters()->AddParameter(
        std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(length), AdParamDef()));
    auto source = std::make_shared<AScriptSource>();
    source->m_Content->m_Language = kTestLanguage;
    source->m_Content->m_Content = script;
    // The element brings its own manager, so only the source is added. Running it needs the test
    // language registered, which the DynamicElement fixture takes care of.
    element->GetBuildManager()->AddBuilder(source);
    return element;
}

std::shared_ptr<AEntity> EntityOf(AGeometryElement& element)
{
    // A throwaway context for each call is enough, because the entity is cached in the element and
    // not in the context.
    AModelContext context;
    return element.GetEntity(context);
}

} // namespace

// Before any regeneration a null result isn't kept: two calls make two creations. The third
// creation gives an entity, and from then on the cached one is returned.
TEST(GeometryElement, GetEntityTriesAgainWhileCreationGivesNothing)
{
    CountingGeometry element;
    AModelContext context;
    EXPECT_EQ(element.GetEntity(context), nullptr);
    EXPECT_EQ(element.GetEntity(context), nullptr);
    EXPECT_EQ(element.creations, 2);

    element.next = std::make_shared<ATopoEntity>();
    EXPECT_EQ(element.GetEntity(context), element.next);
    // With nothing left to create, an answer that isn't null can only come from the cache.
    element.next.reset();
    EXPECT_NE(element.GetEntity(context), nullptr);
    EXPECT_EQ(element.creations, 3);
}

TEST(GeometryElement, OnlyTheGeometryBitRebuildsTheEntity)
{
    struct Case
    {
        unsigned int hints;
        bool rebuilds;
    };
    // Bit 2 decides, whatever else is set: 29 is 16+8+4+1 and keeps the entity, 30 is 16+8+4+2 and
    // rebuilds it. Asking for the entity first makes one creation, so a rebuild shows as two.
    const Case cases[] = {{0, false},  {1, false}, {4, false}, {8, false}, {16, false},
                          {29, false}, {2, true},  {3, true},  {6, true},  {30, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hints);
        CountingGeometry element;
        const auto before = std::make_shared<ATopoEntity>();
        element.next = before;
        EntityOf(element);
        element.next = std::make_shared<ATopoEntity>();
        element.Regenerate(c.hints);
        EXPECT_EQ(element.creations, c.rebuilds ? 2 : 1);
        EXPECT_EQ(EntityOf(element), c.rebuilds ? element.next : before);
    }
}

TEST(GeometryElement, AnEmptyResultReplacesTheCachedEntityUntilTheNextRegeneration)
{
    CountingGeometry element;
    element.next = std::make_shared<ATopoEntity>();
    EntityOf(element);
    element.next.reset();
    // The regeneration creates at once, without waiting for GetEntity, and its null replaces the
    // earlier entity.
    element.Regenerate(2);
    EXPECT_EQ(element.creations, 2);
    // Each instance asks for the entity after a regeneration: what failed there is not tried again
    // (nor reported again) until the next one.
    EXPECT_EQ(EntityOf(element), nullptr);
    EXPECT_EQ(EntityOf(element), nullptr);
    EXPECT_EQ(element.creations, 2);
    element.next = std::make_shared<ATopoEntity>();
    element.Regenerate(2);
    EXPECT_EQ(EntityOf(element), element.next);
    EXPECT_EQ(element.creations, 3);
}

TEST(GeometryElement, BaseHasNoAnnotationAndLeavesNodesUnstyled)
{
    CountingGeometry element;
    EXPECT_EQ(element.GetAnnotationNode(), nullptr);
    auto node = std::make_shared<AGroupSceneNode>();
    element.ApplyNodeStyle(node);
    for (const auto& style : node->GetStyles())
        EXPECT_EQ(style, nullptr);
}

TEST(TopoShapeElement, NeverMakesAnEntity)
{
    ATopoShapeElement element;
    EXPECT_EQ(EntityOf(element), nullptr);
    // 30 contains the geometry bit, the one that makes a geometry element create its entity again.
    element.Regenerate(30);
    EXPECT_EQ(EntityOf(element), nullptr);
    EXPECT_TRUE(element.GetTopoShapes().empty());
}

class DynamicElement : public ::testing::Test
{
protected:
    // A fixture member, so the scripts are set up before each test body and last until it ends.
    ScopedTestScripts scripts;
};

TEST_F(DynamicElement, OneShapeGivesItsTopologyEntityFromTheOwnParameters)
{
    auto element = Dynamic(L"box 0", 40);
    const auto entity = EntityOf(*element);
    ASSERT_NE(std::dynamic_pointer_cast<ATopoEntity>(entity), nullptr);
    // The box takes its X extent from the Length parameter, 40 here, so the bounds prove that the
    // script saw the element's own parameters.
    EXPECT_TRUE(IsEntity(entity, 6, AMath::Vector3(0, 0, 0), AMath::Vector3(40, 20, 30)));
    EXPECT_EQ(element->GetShapes().size(), 1u);
    EXPECT_EQ(scripts.Runs(), 1);
}

TEST_F(DynamicElement, SeveralShapesGiveAGroupTaggedByShape)
{
    auto element = Dynamic(L"box 0; box 100");
    const auto group = std::dynamic_pointer_cast<AGroupEntity>(EntityOf(*element));
    ASSERT_NE(group, nullptr);
    std::vector<int> tags;
    for (const auto& member : group->GetAll())
    {
        tags.push_back(member->GetTag());
        EXPECT_EQ(FaceCount(member), 6);
    }
    EXPECT_EQ(tags, (std::vector<int>{0, 1}));
    // Both boxes are 10 wide, the default Length, and start at 0 and 100, so together they reach
    // 110 in X and have 2 x 6 = 12 faces.
    EXPECT_TRUE(IsEntity(group, 12, AMath::Vector3(0, 0, 0), AMath::Vector3(110, 20, 30)));
    EXPECT_EQ(element->GetShapes().size(), 2u);
}

TEST_F(DynamicElement, BuildsThatGiveNoShapeGiveNoEntity)
{
    struct Case
    {
        std::string name;
        std::function<void(ADynamicElement&)> prepare;
        std::vector<std::string> messages;
    };
    // A manager without builders is no error and stays silent, while one whose builder yields
    // nothing is reported; the multi source in that row has no inputs.
    const std::vector<Case> cases = {
        {"no manager", [](ADynamicElement& e) { e.SetBuildManager(nullptr); }, {"Build Manager is NULL!"}},
        {"a manager without builders",
         [](ADynamicElement& e) { e.SetBuildManager(std::make_shared<ABuildManager>()); },
         {}},
        {"a builder without output",
         [](ADynamicElement& e)
         {
             e.SetBuildManager(std::make_shared<ABuildManager>());
             e.GetBuildManager()->AddBuilder(std::make_shared<AMultiSource>());
         },
         {"Build Result is zero!"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ADynamicElement element;
        c.prepare(element);
        LogCapture log;
        EXPECT_EQ(EntityOf(element), nullptr);
        EXPECT_TRUE(LoggedExactly(log, c.messages, LOG_CRITICAL));
        EXPECT_TRUE(element.GetShapes().empty());
    }
}

TEST_F(DynamicElement, OwnParametersAskForGeometryAndNothingElseDoes)
{
    ADocument document;
    auto element = Dynamic(L"box 0");
    document.AddElement(element, false);
    const auto built = EntityOf(*element);
    ASSERT_NE(built, nullptr);

    auto name = element->GetParameter(AElement::Name);
    // Changing the name needs no geometry, so the same entity pointer must survive the
    // regeneration.
    EXPECT_EQ(element->GetRegenHint(name), 0u);
    name->SetTypedValue<AGenericValueT<std::wstring, AdStringTrait>>(L"Plate");
    element->SetParameter(name);
    EXPECT_EQ(document.RegenElement(element, name), 1);
    EXPECT_EQ(EntityOf(*element), built);

    auto length = element->GetParameter(L"Length");
    // 2 is the geometry bit, so a changed Length makes the element rebuild its entity.
    EXPECT_EQ(element->GetRegenHint(length), 2u);
    length->SetTypedValue<DoubleValue>(50);
    {
        AUndoTransaction transaction(&document, L"Modify Parameter");
        transaction.Start();
        EXPECT_TRUE(element->SetParameter(length));
        EXPECT_EQ(document.RegenElement(element, length), 2);
        transaction.Commit();
    }
    // Being different isn't enough: a failed rebuild would give null, which also differs from the
    // first entity.
    EXPECT_NE(EntityOf(*element), built);
    EXPECT_NE(EntityOf(*element), nullptr);
}

TEST_F(DynamicElement, XmlKeepsTheBuildManagerAndNotTheEntity)
{
    // Two script sources gathered by a multi source, which reads them as inputs by build id.
    auto element = Dynamic(L"box 0", 25);
    auto second = std::make_shared<AScriptSource>();
    second->m_Content->m_Language = kTestLanguage;
    second->m_Content->m_Content = L"box 100";
    auto gather = std::make_shared<AMultiSource>();
    const std::shared_ptr<ABuildManager>& manager = element->GetBuildManager();
    manager->AddBuilder(second);
    // Both sources are in the manager before they become inputs, since inputs are referred to by
    // build id. The first was added by Dynamic and is found under 0.
    gather->AddInput(manager->FindBuilder(0));
    gather->AddInput(second);
    manager->AddBuilder(gather);
    // Length is 25 for both boxes, so X ends at 100 + 25 = 125. Twelve faces and not more mean
    // that the two sources count only as inputs and don't add their boxes again beside the
    // gathered ones.
    ASSERT_TRUE(IsEntity(EntityOf(*element), 12, AMath::Vector3(0, 0, 0), AMath::Vector3(125, 20, 30)));
    const std::string text = ObjectText(*element);
    EXPECT_NE(text.find("<ATypeElement>"), std::string::npos);
    // The empty AGeometryElement node shows that the cached entity isn't written.
    EXPECT_NE(text.find("<AGeometryElement/><ADynamicElement><m_BuildManager type=\"ABuildManager\">"),
              std::string::npos)
        << text;

    // The object is created by its class name, and the unique_ptr owns it; read only borrows the
    // pointer.
    std::unique_ptr<AObject> object(AObject::CreateObject(L"ADynamicElement"));
    auto* read = dynamic_cast<ADynamicElement*>(object.get());
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(ReadObjectText(text, *read));
    EXPECT_EQ(ObjectText(*read), text);
    EXPECT_EQ(read->GetBuildManager()->GetSourceCount(), 3);
    // Shapes aren't part of the form: reading restores the three sources, and the shapes appear
    // only after the regeneration.
    EXPECT_TRUE(read->GetShapes().empty());

    // The inputs were resolved as the manager was read: the gathered boxes come back.
    LogCapture log;
    read->Regenerate(2);
    EXPECT_TRUE(LoggedExactly(log, {}));
    EXPECT_TRUE(IsEntity(EntityOf(*read), 12, AMath::Vector3(0, 0, 0), AMath::Vector3(125, 20, 30)));
    EXPECT_EQ(read->GetShapes().size(), 2u);
}

TEST_F(DynamicElement, WithoutManagerTheFormLeavesTheMemberOut)
{
    ADynamicElement element;
    element.SetBuildManager(nullptr);
    LogCapture log;
    // A null manager can be saved: nothing is logged, and the class node is written empty.
    const std::string text = ObjectText(element);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_NE(text.find("<ADynamicElement/>"), std::string::npos) << text;
}
