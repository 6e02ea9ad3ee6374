// Elements, instances and script contexts over a small document: a procedural element placed once
// and connected to one of two instances that an assembly instance owns.
#include "TestScriptService.h"

#include <ZymoraFoundation/AssemblyScriptContext.h>
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/GeometryElement.h>
#include <ZymoraFoundation/InstanceElement.h>
#include <ZymoraFoundation/ScriptContext.h>
#include <ZymoraFoundation/TypeElement.h>

#include <AMath/AxisAlignedBox.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/AAssemblyScriptContext.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymDataCore/ARelationContext.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ALineStyle.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Zymora::API;
using ZymCore::AObjectId;
using ZymTest::LogCapture;

namespace FoundationTest
{

// An assembly instance that owns the instances it lists, as the regeneration graph records owners.
class OwnerInstance : public ZymCore::AAssemblyInstanceElement
{
    ZYM_OBJECT_IDENTITY(OwnerInstance, ZymCore::AAssemblyInstanceElement)
public:
    void GetRelations(ZymCore::ARelationContext& context) const override
    {
        // The base class contributes its own relations first and the owned ids are added to them.
        // Without this call the instance would lose the relations it has as an assembly instance.
        ZymCore::AAssemblyInstanceElement::GetRelations(context);
        for (const AObjectId& id : owned)
            context.AddRelationId(ZymCore::AAtomRelation::Owns, this, id);
    }
    // Must be filled before the document regenerates, since GetRelations reads it; Assembly sets
    // it before adding the owner.
    std::vector<AObjectId> owned;
};

} // namespace FoundationTest

ZYM_OBJECT_IDENTITY_IMPL(FoundationTest::OwnerInstance, L"OwnerInstance")

namespace
{

using FoundationTest::OwnerInstance;

// The procedural element makes one 10 x 20 x 30 box at the origin; `part` places it and is connected
// to `left`; `owner` owns `left` and `right`, which place it too.
struct Assembly
{
    // The order of the steps follows the ids: the type is added before Place copies its id into an
    // instance, `left` before `part` connects to it, both owned instances before the group lists
    // them, and the group before the owner takes it as its type.
    Assembly() : type(std::make_shared<ZymCore::AProceduralElement>())
    {
        document.New();
        type->GetGeometryScript()->m_Language = ZymTest::kTestLanguage;
        type->GetGeometryScript()->m_Content = L"box 0";
        ZymCore::AUndoSetter quiet(&document);
        document.AddElement(type, true);
        left = Place(L"Left");
        right = Place(L"Right");
        // The connection is made through `prepare`, which runs before AddElement, so the instance
        // enters the document with its reference already in place.
        part = Place(L"Door",
                     [this](ZymCore::AInstanceElement& i) { i.AddConnectReference(L"A", left->GetId()); });
        auto group = std::make_shared<ZymCore::AAssemblyElement>();
        group->AddInstance(left->GetId());
        group->AddInstance(right->GetId());
        document.AddElement(group, true);
        owner = std::make_shared<OwnerInstance>();
        owner->SetName(L"Cabinet");
        owner->SetTypeElementId(group->GetId());
        owner->owned = {left->GetId(), right->GetId()};
        document.AddElement(owner, true);
        // Regeneration waits until all elements and relations are there. The boxes are set after
        // it, on the nodes that the instances then have.
        document.RegenAllElements(30);
        // The kernel widens a shape's box by its tolerance; the exact box keeps the numbers plain.
        for (const auto& instance : {left, right, part})
            Node(*instance)->SetBBox(
                AMath::AxisAlignedBox(AMath::Vector3(0, 0, 0), AMath::Vector3(10, 20, 30)));
    }

    std::shared_ptr<ZymCore::AGeometryInstanceElement>
    Place(const wchar_t* name, const std::function<void(ZymCore::AInstanceElement&)>& prepare = nullptr)
    {
        auto instance = std::make_shared<ZymCore::AGeometryInstanceElement>();
        instance->SetName(name);
        instance->SetTypeElementId(type->GetId());
        if (prepare)
            prepare(*instance);
        document.AddElement(instance, true);
        return instance;
    }

    // The node is the instance's own and not a copy: a box set through it is the one that GetSize
    // and SetSize later work with.
    std::shared_ptr<ZymCore::AGroupSceneNode> Node(ZymCore::AInstanceElement& instance)
    {
        ZymCore::AModelContext context;
        return instance.GetSceneNode(context);
    }

    // Declared first, so it is built before the document and destroyed after it; the type's script
    // is in the test language and needs it while the document regenerates.
    ZymTest::ScopedTestScripts scripts;
    ZymCore::ADocument document;
    std::shared_ptr<ZymCore::AProceduralElement> type;
    std::shared_ptr<ZymCore::AGeometryInstanceElement> left, right, part;
    std::shared_ptr<OwnerInstance> owner;
};

// The tolerance absorbs the rounding of factors such as 1.0 / 3 and of angles that are converted
// to a rotation and back.
void ExpectVector(const Vector3& v, double x, double y, double z)
{
    EXPECT_NEAR(v.x, x, 1e-9);
    EXPECT_NEAR(v.y, y, 1e-9);
    EXPECT_NEAR(v.z, z, 1e-9);
}

std::vector<long> Ids(const ObjectIdSet& set)
{
    std::vector<long> ids;
    // The cursor is an opaque pointer that belongs to this walk. It is given back with free after
    // the loop, which also happens when the set is empty and the loop body never runs.
    void* cursor = set.begin();
    for (; !set.isEnd(cursor); set.next(cursor))
        ids.push_back(set.To(cursor));
    set.free(cursor);
    return ids;
}

} // namespace

TEST(ElementTest, ConversionsFollowTheElementsClass)
{
    Assembly a;
    LogCapture log;
    Element type(a.type);
    // Asking for the wrong class is an ordinary question and not an error: it gives a null
    // wrapper, and the empty log at the end shows that nothing was reported.
    EXPECT_TRUE(type.AsInstanceElement().IsNull());
    EXPECT_FALSE(type.AsTypeElement().IsNull());
    EXPECT_EQ(type.AsTypeElement().GetSubImpl(), a.type);

    Element part(a.part);
    EXPECT_TRUE(part.AsTypeElement().IsNull());
    const InstanceElement instance = part.AsInstanceElement();
    // Comparing the pointers shows that both wrappers hold the very same core element, so a change
    // through one is seen through the other.
    EXPECT_EQ(instance.GetSubImpl(), a.part);
    EXPECT_EQ(instance.AsElement().GetImpl(), a.part);
    EXPECT_EQ(instance.GetTypeElementId(), a.type->GetId().m_Id);
    EXPECT_EQ(part.GetId(), static_cast<int>(a.part->GetId().m_Id));
    EXPECT_STREQ(part.GetName(), "Door");
    EXPECT_EQ(GeometryElement(a.type).GetSubImpl(), a.type);
    EXPECT_TRUE(log.Messages().empty());
}

TEST(ElementTest, NameAndParametersAreTheElementsOwn)
{
    Assembly a;
    Element part(a.part);
    // Kept for its address, which is compared after the rename. The text it shows is not stable,
    // because later GetName calls on this wrapper write to the same place.
    const char* name = part.GetName();
    {
        ZymCore::AUndoTransaction transaction(&a.document, L"Rename");
        transaction.Start();
        // The wrapper takes UTF-8 while the core holds wide characters: the bytes c3 bc become the
        // single character U+00FC. The hex escape ends before the r, since r is no hex digit.
        part.SetName("T\xc3\xbcr");
        transaction.Commit();
    }
    EXPECT_EQ(a.part->GetName(), L"T\u00fcr");
    EXPECT_STREQ(part.GetName(), "T\xc3\xbcr");
    // The next GetName on the same wrapper reuses its buffer.
    EXPECT_EQ(part.GetName(), name);
    // The rename was committed as one transaction, so a single Undo restores the name the fixture
    // gave.
    a.document.GetUndoManager()->Undo();
    EXPECT_EQ(a.part->GetName(), L"Door");

    a.type->GetParameters()->AddParameter(std::make_shared<ZymCore::AParameterItem>(
        L"Length",
        std::make_shared<ZymCore::AGenericValueT<double, ZymCore::AdNumericTrait<double, 3>>>(10.0),
        ZymCore::AdParamDef()));
    // The value is written through a TypeElement and read through a GeometryElement, each a
    // temporary wrapper of its own. Reading 40 instead of 10 shows that both reach the element's
    // live set.
    EXPECT_TRUE(TypeElement(a.type).GetParameters().FindParameter("Length").SetDouble(40.0));
    EXPECT_DOUBLE_EQ(GeometryElement(a.type).GetParameters().FindParameter("Length").AsDouble(), 40.0);
    // An instance answers with its own parameter set and not with that of the type it places.
    EXPECT_EQ(InstanceElement(a.part).GetParameters().GetImpl(), a.part->GetParameters());
}

TEST(InstanceElementTest, SizeIsTheNodesBoxTimesTheScale)
{
    Assembly a;
    ZymCore::AUndoSetter quiet(&a.document);
    InstanceElement part(a.part);
    part.SetScale(Vector3(2, 1, 1));
    // The box is 10 x 20 x 30 and the scale (2, 1, 1), so the size is 10 * 2, 20 * 1, 30 * 1.
    ExpectVector(part.GetSize(), 20, 20, 30);
    part.SetSize(Vector3(10, 10, 10));
    // SetSize divides by the unscaled box, so the earlier factor 2 has no influence: 10 / 10, 10 /
    // 20 and 10 / 30.
    ExpectVector(part.GetScale(), 1, 0.5, 1.0 / 3);

    // A flat box keeps the scale of its flat axis: an infinite factor would be refused with a message
    // and leave the whole scale as it was.
    a.Node(*a.part)->SetBBox(AMath::AxisAlignedBox(AMath::Vector3(0, 0, 0), AMath::Vector3(10, 0, 30)));
    LogCapture log;
    part.SetSize(Vector3(5, 5, 5));
    // x is 5 / 10 and z is 5 / 30. The y extent is 0, so y keeps the 0.5 that the previous SetSize
    // left there.
    ExpectVector(part.GetScale(), 0.5, 0.5, 1.0 / 6);
    EXPECT_TRUE(log.Messages().empty());
}

TEST(InstanceElementTest, PlacementChangesDataAndTheNodeFollowsAtRegeneration)
{
    Assembly a;
    InstanceElement part(a.part);
    int updates = 0;
    ZymCore::AEventHandle handle = ZymCore::AUpdateElementEvent::RegisterObserver(
        [&updates](ZymCore::AUpdateElementEvent&) { ++updates; });

    part.SetPosition(Vector3(5, 0, 0));
    part.SetRotation(Vector3(0, 0, 90));
    ExpectVector(part.GetPosition(), 5, 0, 0);
    ExpectVector(part.GetRotation(), 0, 0, 90);
    // The setters have changed the data, which the getters already report, but the box comes from
    // the scene node, and that still stands where it was.
    AABox box = part.GetBBox();
    ExpectVector(box.minPt, 0, 0, 0);
    ExpectVector(box.maxPt, 10, 20, 30);

    part.Regenerate(ZymCore::ARegenHint::Transform);
    box = part.GetBBox();
    // Turning by 90 degrees about z maps (x, y) to (-y, x), so the box spans -20..0 in x and 0..10
    // in y. The position then adds 5 to x, giving -15..5; z stays 0..30.
    ExpectVector(box.minPt, -15, 0, 0);
    ExpectVector(box.maxPt, 5, 10, 30);
    // Regenerating through the instance raises no update event, whereas Document::Regenerate
    // announces one for a hint other than 0.
    EXPECT_EQ(updates, 0);
    // The observer holds a reference to the local counter, so it must not stay registered once the
    // test returns.
    handle.Disconnect();
}

TEST(InstanceElementTest, EachPlacementSetterUndoesInOneStep)
{
    // Each entry does two jobs: with true it sets and then reads back, with false it only reads.
    // The comma operator drops the setter's result, so both branches of the conditional yield the
    // getter's Vector3.
    const std::vector<std::pair<const char*, std::function<Vector3(InstanceElement&, bool)>>> setters = {
        {"position", [](InstanceElement& i, bool set)
         { return set ? i.SetPosition(Vector3(1, 2, 3)), i.GetPosition() : i.GetPosition(); }},
        {"rotation", [](InstanceElement& i, bool set)
         { return set ? i.SetRotation(Vector3(0, 45, 0)), i.GetRotation() : i.GetRotation(); }},
        {"scale", [](InstanceElement& i, bool set)
         { return set ? i.SetScale(Vector3(2, 3, 4)), i.GetScale() : i.GetScale(); }},
        {"size", [](InstanceElement& i, bool set)
         { return set ? i.SetSize(Vector3(5, 5, 5)), i.GetSize() : i.GetSize(); }},
    };
    for (const auto& setter : setters)
    {
        SCOPED_TRACE(setter.first);
        // A new fixture for every setter keeps the undo history to one transaction, so the Undo
        // below can only concern the setter under test.
        Assembly a;
        InstanceElement part(a.part);
        const Vector3 before = setter.second(part, false);
        {
            ZymCore::AUndoTransaction transaction(&a.document, L"Place");
            transaction.Start();
            const Vector3 after = setter.second(part, true);
            // The value must really have changed, in at least one component. Otherwise the
            // comparison after Undo would also pass for a setter that did nothing.
            EXPECT_FALSE(after.x == before.x && after.y == before.y && after.z == before.z);
            transaction.Commit();
        }
        a.document.GetUndoManager()->Undo();
        const Vector3 undone = setter.second(part, false);
        ExpectVector(undone, before.x, before.y, before.z);
    }
}

TEST(InstanceElementTest, WorldPlacementThroughOwners)
{
    Assembly a;
    InstanceElement part(a.part);
    part.SetPosition(Vector3(5, 0, 0));
    // No instance owns `part`, so its world placement is simply its own position.
    ExpectVector(part.TransformPoint(Vector3(0, 0, 0)), 5, 0, 0);

    InstanceElement left(a.left);
    left.SetPosition(Vector3(1, 0, 0));
    InstanceElement(a.owner).SetPosition(Vector3(0, 100, 0));
    // The owner's placement is applied on top of the instance's own: (0, 0, 1) + (1, 0, 0) + (0,
    // 100, 0) = (1, 100, 1). No regeneration has run since the setters, so the point is computed
    // from the data.
    ExpectVector(left.TransformPoint(Vector3(0, 0, 1)), 1, 100, 1);

    // The box follows the owner's node as well, once both have regenerated.
    left.Regenerate(ZymCore::ARegenHint::Transform);
    InstanceElement(a.owner).Regenerate(ZymCore::ARegenHint::Transform);
    const AABox box = left.GetBBox();
    // The local box 0..10, 0..20, 0..30 moves by 1 in x from `left` and by 100 in y from the
    // owner, giving 1..11, 100..120 and 0..30.
    ExpectVector(box.minPt, 1, 100, 0);
    ExpectVector(box.maxPt, 11, 120, 30);
}

TEST(InstanceElementTest, RelationsAccumulateInTheCallersSet)
{
    Assembly a;
    ObjectIdSet ids;
    InstanceElement(a.part).GetConnections(ids);
    InstanceElement(a.part).GetConnections(ids);
    // The same set went through two calls and holds the id once, so a caller may pass a filled set
    // without getting duplicates.
    EXPECT_EQ(Ids(ids), std::vector<long>{a.left->GetId().m_Id});

    InstanceElement(a.owner).GetSubInstances(ids);
    // The set is not cleared: `left` was already there from the connections and is owned as well,
    // so only `right` is new.
    EXPECT_EQ(Ids(ids), (std::vector<long>{a.left->GetId().m_Id, a.right->GetId().m_Id}));

    // `right` has neither connections nor owned instances, although it is itself owned: ownership
    // is reported from the owner's side only.
    ObjectIdSet none;
    InstanceElement(a.right).GetConnections(none);
    InstanceElement(a.right).GetSubInstances(none);
    EXPECT_EQ(none.Size(), 0);
}

TEST(InstanceElementTest, StylesLiveInTheNodesSlots)
{
    Assembly a;
    InstanceElement part(a.part);
    LogCapture log;
    EXPECT_TRUE(part.GetFaceStyle().IsNull());
    EXPECT_TRUE(part.GetLineStyle().IsNull());

    FaceStyle face;
    LineStyle line;
    part.SetFaceStyle(face);
    part.SetLineStyle(line);
    EXPECT_EQ(a.Node(*a.part)->GetStyle(ZymCore::FaceStyleIndex), face.GetImpl());
    EXPECT_EQ(a.Node(*a.part)->GetStyle(ZymCore::LineStyleIndex), line.GetImpl());
    // The colour is changed after the style was assigned, and the instance shows it at once: the
    // node's slot refers to the same style object and not to a copy.
    face.SetColor(ColorValue(0, 1, 0, 1));
    EXPECT_EQ(part.GetFaceStyle().GetColor().g, 1.0);
    EXPECT_EQ(part.GetLineStyle().GetImpl(), line.GetImpl());

    // A default FaceStyle carries a style of its own, so emptying the slot takes a wrapper built
    // around a null pointer.
    part.SetFaceStyle(FaceStyle(std::shared_ptr<ZymCore::AFaceStyle>()));
    EXPECT_TRUE(part.GetFaceStyle().IsNull());
    EXPECT_TRUE(log.Messages().empty());
}

TEST(ScriptContextTest, TheVerdictIsTheLastCallAndLookUpsMissSilently)
{
    auto element = std::make_shared<ZymCore::AElementScriptContext>();
    ScriptContext context(element);
    context.Succeed();
    EXPECT_TRUE(element->m_bResult);
    context.Failed();
    EXPECT_FALSE(element->m_bResult);
    // The verdict is the last call: a default of Failed() lifted once all went well.
    context.Failed();
    context.Succeed();
    EXPECT_TRUE(element->m_bResult);
    context.Succeed();
    context.Failed();
    EXPECT_FALSE(element->m_bResult);

    Assembly a;
    auto core = std::make_shared<ZymCore::AAssemblyScriptContext>();
    // The two look-ups have different sources: FindElement needs the document, while FindInstance
    // searches the instances added to the context.
    core->SetDocument(&a.document);
    core->AddInstance(a.left);
    core->AddInstance(a.right);
    AssemblyScriptContext assembly(core);
    assembly.Succeed();
    assembly.Failed();
    EXPECT_FALSE(core->m_bResult);
    assembly.Succeed();
    EXPECT_TRUE(core->m_bResult);

    LogCapture log;
    EXPECT_EQ(assembly.FindInstance("Right").GetSubImpl(), a.right);
    // "Door" exists in the document but was not added to this context, so the search by name
    // misses it, while the search by id on the next line finds the same element.
    EXPECT_TRUE(assembly.FindInstance("Door").IsNull());
    EXPECT_EQ(assembly.FindElement(a.part->GetId().m_Id).GetImpl(), a.part);
    EXPECT_TRUE(assembly.FindElement(42).IsNull());
    EXPECT_TRUE(log.Messages().empty());
}
