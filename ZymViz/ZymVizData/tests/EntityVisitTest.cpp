// Visiting entities: which sub-entities each entity kind hands over for a filter, in what order, and
// what a visitor's stop does.
#include "VizDataTestUtil.h"

#include <ZymTestSupport/CaseName.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Returns the base type so that each branch of MakeEntity gives the same pointer type. Where the
// concrete list is needed again, Topo casts it back.
template <class List, class Item>
std::shared_ptr<AEntity> ListOf(std::initializer_list<std::shared_ptr<Item>> items)
{
    auto list = std::make_shared<List>();
    for (const auto& item : items)
        list->AddItem(item);
    return list;
}

// Setting the item also gives the entity the item's box; the visits below depend on the item
// alone.
template <class Simple, class Item> std::shared_ptr<AEntity> SimpleOf(const std::shared_ptr<Item>& item)
{
    auto simple = std::make_shared<Simple>();
    simple->SetItem(item);
    return simple;
}

// The flag emptyFaces counts only together with faces. It separates a topology that has no face
// list from one whose face list holds nothing, two states that must look alike to a visitor.
std::shared_ptr<AEntity> Topo(bool faces, bool edges, bool emptyFaces = false)
{
    auto topo = std::make_shared<ATopoEntity>();
    // The static cast is valid because ListOf has just made exactly that class. The empty list
    // names ASubMesh outright, since empty braces leave nothing to deduce the item type from.
    if (faces)
        topo->SetFaces(std::static_pointer_cast<AMeshListEntity>(
            emptyFaces ? ListOf<AMeshListEntity, ASubMesh>({})
                       : ListOf<AMeshListEntity>({Mesh(0), Mesh(1), Mesh(2)})));
    if (edges)
        topo->SetEdges(
            std::static_pointer_cast<AEdgeListEntity>(ListOf<AEdgeListEntity>({Edge(0), Edge(1)})));
    return topo;
}

// Three children of different kinds with numbers that rise through the group, so a full visit
// reads M0, M1, E2, T3 and a wrong order or a skipped child shows at once.
std::shared_ptr<AEntity> Group()
{
    auto group = std::make_shared<AGroupEntity>();
    group->AddEntity(ListOf<AMeshListEntity>({Mesh(0), Mesh(1)}));
    group->AddEntity(SimpleOf<AEdgeEntity>(Edge(2)));
    group->AddEntity(ListOf<ATextListEntity>({Text(3)}));
    return group;
}

// The table names its entities by text and each test builds a fresh one. A name that matches no
// branch gives null, which the test stops on before it visits anything.
std::shared_ptr<AEntity> MakeEntity(const std::string& kind)
{
    if (kind == "MeshList")
        return ListOf<AMeshListEntity>({Mesh(0), Mesh(1), Mesh(2)});
    if (kind == "PolygonList")
        return ListOf<APolygonListEntity>({Polygon(0), Polygon(1)});
    if (kind == "EdgeList")
        return ListOf<AEdgeListEntity>({Edge(0), Edge(1)});
    if (kind == "TextList")
        return ListOf<ATextListEntity>({Text(0), Text(1)});
    if (kind == "EmptyList")
        return ListOf<AMeshListEntity, ASubMesh>({});
    if (kind == "MeshEntity")
        return SimpleOf<AMeshEntity>(Mesh(0));
    if (kind == "PolygonEntity")
        return SimpleOf<APolygonEntity>(Polygon(0));
    if (kind == "EdgeEntity")
        return SimpleOf<AEdgeEntity>(Edge(0));
    // The entity exists but has no item, so the visit has nothing to hand over even when the
    // filter admits it.
    if (kind == "EmptyMeshEntity")
        return std::make_shared<AMeshEntity>();
    if (kind == "Topo")
        return Topo(true, true);
    if (kind == "TopoWithoutFaces")
        return Topo(false, true);
    if (kind == "TopoWithEmptyFaces")
        return Topo(true, true, true);
    if (kind == "Group")
        return Group();
    if (kind == "EmptyGroup")
        return std::make_shared<AGroupEntity>();
    // The inner group is followed by one more child, so a stop inside the inner group can be told
    // from a stop that also ends the outer one.
    if (kind == "NestedGroup")
    {
        auto outer = std::make_shared<AGroupEntity>();
        outer->AddEntity(Group());
        outer->AddEntity(SimpleOf<APolygonEntity>(Polygon(4)));
        return outer;
    }
    return nullptr;
}

} // namespace

// The calls are given as a kind letter and a number, in the order expected. The call that answers
// false is recorded too, so a stop at 2 on three meshes leaves M0 and M1.
struct VisitCase
{
    std::string name;
    std::string entity;
    unsigned int filter;
    int stopAt; // the visitor's call that answers false; 0 = none
    std::vector<std::string> calls;
    bool result;
};

class EntityVisit : public ::testing::TestWithParam<VisitCase>
{
};

TEST_P(EntityVisit, HandsOverTheFilteredKindsInOrderAndStops)
{
    const VisitCase& c = GetParam();
    const std::shared_ptr<AEntity> entity = MakeEntity(c.entity);
    ASSERT_NE(entity, nullptr);
    // stopAt counts from 1 over the whole visit and not anew for each child, so in a group it can
    // fall into a later child.
    RecordingVisitor visitor(c.filter, c.stopAt);
    // The answer and the calls are checked apart because they need not agree: a topology hands
    // over everything and answers true even after the visitor said no.
    EXPECT_EQ(entity->Visit(visitor), c.result);
    EXPECT_EQ(visitor.Calls(), c.calls);
}

// Bit 0x1 admits meshes and polygons, 0x2 edges and 0x8 texts; no row expects a call for 0x4
// alone. A stop at the last item still answers false, but a stop number that is never reached
// changes nothing, as with the empty list. In NestedGroupStopsInner the filter 0xB admits all
// kinds present, the fourth call T3 answers false, the inner group passes that on and P4 is never
// handed over.
const VisitCase kVisits[] = {
    // List entities: the filter bit first, then every item until a stop.
    {"MeshListFilterZero", "MeshList", 0x0, 0, {}, true},
    {"MeshListEdgeBit", "MeshList", 0x2, 0, {}, true},
    {"MeshListFaceBit", "MeshList", 0x1, 0, {"M0", "M1", "M2"}, true},
    {"MeshListAllBits", "MeshList", 0xF, 0, {"M0", "M1", "M2"}, true},
    {"MeshListStopsAtSecond", "MeshList", 0x1, 2, {"M0", "M1"}, false},
    {"MeshListStopsAtLast", "MeshList", 0x1, 3, {"M0", "M1", "M2"}, false},
    {"PolygonListFaceBit", "PolygonList", 0x1, 0, {"P0", "P1"}, true},
    {"PolygonListTextBit", "PolygonList", 0x8, 0, {}, true},
    {"EdgeListEdgeBit", "EdgeList", 0x2, 0, {"E0", "E1"}, true},
    {"EdgeListFaceAndTextBits", "EdgeList", 0x9, 0, {}, true},
    {"EdgeListStopsAtFirst", "EdgeList", 0x2, 1, {"E0"}, false},
    {"TextListTextBit", "TextList", 0x8, 0, {"T0", "T1"}, true},
    {"TextListOtherBits", "TextList", 0x7, 0, {}, true},
    {"TextListStopsAtFirst", "TextList", 0xF, 1, {"T0"}, false},
    {"EmptyListAllBits", "EmptyList", 0xF, 1, {}, true},
    // Simple entities: the visitor's answer for the one item.
    {"MeshEntityFaceBit", "MeshEntity", 0x1, 0, {"M0"}, true},
    {"MeshEntityStops", "MeshEntity", 0x1, 1, {"M0"}, false},
    {"MeshEntityEdgeBit", "MeshEntity", 0x2, 1, {}, true},
    {"PolygonEntityFaceBit", "PolygonEntity", 0x1, 0, {"P0"}, true},
    {"EdgeEntityEdgeBit", "EdgeEntity", 0x2, 1, {"E0"}, false},
    {"EdgeEntityVertexBit", "EdgeEntity", 0x4, 0, {}, true},
    {"SimpleEntityWithoutItem", "EmptyMeshEntity", 0xF, 0, {}, true},
    // Topology entities: faces then edges, never stopped, always true.
    {"TopoFacesAndEdgesNeverStops", "Topo", 0x3, 1, {"M0", "M1", "M2", "E0", "E1"}, true},
    {"TopoFaceBit", "Topo", 0x1, 0, {"M0", "M1", "M2"}, true},
    {"TopoEdgeBit", "Topo", 0x2, 2, {"E0", "E1"}, true},
    {"TopoTextAndVertexBits", "Topo", 0xC, 0, {}, true},
    {"TopoWithoutFaces", "TopoWithoutFaces", 0x1, 0, {}, true},
    {"TopoWithEmptyFaces", "TopoWithEmptyFaces", 0x3, 0, {"E0", "E1"}, true},
    // Groups: children in order, each applying the filter, until one stops.
    {"GroupAllBits", "Group", 0xF, 0, {"M0", "M1", "E2", "T3"}, true},
    {"GroupEdgeBit", "Group", 0x2, 0, {"E2"}, true},
    {"GroupFilterZero", "Group", 0x0, 0, {}, true},
    {"GroupStopInFirstChild", "Group", 0xF, 2, {"M0", "M1"}, false},
    {"GroupStopInSecondChild", "Group", 0xF, 3, {"M0", "M1", "E2"}, false},
    {"EmptyGroup", "EmptyGroup", 0xF, 0, {}, true},
    {"NestedGroupAllBits", "NestedGroup", 0xF, 0, {"M0", "M1", "E2", "T3", "P4"}, true},
    {"NestedGroupStopsInner", "NestedGroup", 0xB, 4, {"M0", "M1", "E2", "T3"}, false},
};
INSTANTIATE_TEST_SUITE_P(Table, EntityVisit, ::testing::ValuesIn(kVisits), CaseName());

// Callers may fill a list whole; a null item there is passed over rather than handed to the visitor.
TEST(EntityVisitNulls, NullItemsOfAFilledListArePassedOver)
{
    AMeshListEntity list;
    // The assignment goes past AddItem, which would have refused the null item. The visit has to
    // skip it and go on: Mesh(2) is still handed over and the answer stays true.
    list.GetItems() = {Mesh(0), nullptr, Mesh(2)};
    RecordingVisitor visitor(0x1);
    EXPECT_TRUE(list.Visit(visitor));
    EXPECT_EQ(visitor.Calls(), (std::vector<std::string>{"M0", "M2"}));

    // A topology is tried as well because its visit keeps to other rules than a list's own. The
    // null item comes first here, so ending at it would give no calls at all.
    ATopoEntity topo;
    auto faces = std::make_shared<AMeshListEntity>();
    faces->GetItems() = {nullptr, Mesh(1)};
    topo.SetFaces(faces);
    // The filter also asks for edges although no edge list is set; the missing list must be passed
    // over like the null item.
    RecordingVisitor topoVisitor(0x3);
    EXPECT_TRUE(topo.Visit(topoVisitor));
    EXPECT_EQ(topoVisitor.Calls(), (std::vector<std::string>{"M1"}));
}
