// Entities and sub-entities: defaults, boxes and sharing; the class identity, factory filing and
// collectors of every scene class.
#include "VizDataTestUtil.h"

#include <ZymCoreData/AClassFactory.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymVizData/AScenePtrCollectorFactory.h>

using namespace ZymCore;
using namespace ZymTest;

// The defaults are not all zero: a tag is -1, a text is red and a polygon's normal points along X.
// A new box is null, which is a different state from a box whose corners are all zero.
TEST(Entity, NewObjectsHaveTheirDefaults)
{
    const AGroupEntity group;
    EXPECT_EQ(group.GetTag(), -1);
    EXPECT_TRUE(group.GetBBox().isNull());
    EXPECT_TRUE(group.GetAll().empty());

    const ASubEntity sub;
    EXPECT_EQ(sub.GetTag(), -1);
    EXPECT_TRUE(sub.GetBBox().isNull());

    const ASubText text;
    EXPECT_EQ(text.GetText(), L"");
    EXPECT_EQ(text.GetColor(), AMath::ColourValue::Red);
    EXPECT_EQ(text.GetPosition(), AMath::Vector3::ZERO);

    ASubPolygon polygon;
    EXPECT_EQ(polygon.GetNormal(), AMath::Vector3(1, 0, 0));
    EXPECT_TRUE(polygon.VertexBuffer().empty());
    EXPECT_TRUE(polygon.TexCoordBuffer().empty());

    ASubMesh mesh;
    EXPECT_TRUE(mesh.VertexBuffer().empty() && mesh.IndexBuffer().empty() && mesh.NormalBuffer().empty() &&
                mesh.TexCoordBuffer().empty());
    EXPECT_EQ(ASubVertex().GetVertex(), AMath::Vector3::ZERO);

    const ATopoEntity topo;
    EXPECT_EQ(topo.GetFaces(), nullptr);
    EXPECT_EQ(topo.GetEdges(), nullptr);
    EXPECT_EQ(topo.GetTag(), -1);
    EXPECT_TRUE(AMeshListEntity().GetItems().empty());
    EXPECT_TRUE(AMeshListEntity().GetBBox().isNull());

    // A visitor made without a filter has no bit set and so asks for no kind. A copied visitor
    // must keep its filter, here 0xB, the bits 1, 2 and 8.
    EXPECT_EQ(RecordingVisitor().GetFilter(), 0u);
    RecordingVisitor copied(0xB);
    RecordingVisitor copy = copied;
    EXPECT_EQ(copy.GetFilter(), 0xBu);
}

// The two ids are kept apart because a class may have an id without being filed in the factory. An
// empty factoryMade says that the factory must give null for classId.
struct ClassCase
{
    std::string name;
    std::wstring classId;     // what GetClassId() gives
    std::wstring factoryMade; // the run-time class id of what the factory makes under classId, or empty
    std::function<const AClassId&()> classIdOf;
};

class SceneClass : public ::testing::TestWithParam<ClassCase>
{
};

TEST_P(SceneClass, ClassIdAndFactoryFiling)
{
    const ClassCase& c = GetParam();
    EXPECT_EQ(c.classIdOf().GetName(), c.classId);
    // The factory hands out a raw pointer that the caller has to delete, so it is owned from the
    // start, also when a check below fails.
    std::unique_ptr<AObject> made(TSingleton<AClassFactory>::Instance().CreateObject(c.classId));
    if (c.factoryMade.empty())
        EXPECT_EQ(made.get(), nullptr);
    else
    {
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetRuntimeClassId().GetName(), c.factoryMade);
    }
}

// The table stores a function, so GetClassId() runs inside the test and not while statics are
// being set up. The return type of the lambda is needed: without it the id would be returned by
// value and the std::function would refer to a temporary.
template <class T> std::function<const AClassId&()> IdOf()
{
    return []() -> const AClassId& { return T::GetClassId(); };
}

// A stream can only bring back classes whose third column is filled. ASubVertex has an id but no
// factory entry, which is why a point can be written and not read. AEdgeListEntity is the one row
// whose id differs from its C++ name; its factory entry follows the id.
const ClassCase kClasses[] = {
    {"AEntity", L"AEntity", L"", IdOf<AEntity>()},
    {"ASubEntity", L"ASubEntity", L"", IdOf<ASubEntity>()},
    {"ASubVertex", L"ASubVertex", L"", IdOf<ASubVertex>()},
    {"ASubMesh", L"ASubMesh", L"ASubMesh", IdOf<ASubMesh>()},
    {"ASubPolygon", L"ASubPolygon", L"ASubPolygon", IdOf<ASubPolygon>()},
    {"ASubEdge", L"ASubEdge", L"ASubEdge", IdOf<ASubEdge>()},
    {"ASubText", L"ASubText", L"ASubText", IdOf<ASubText>()},
    {"AGroupEntity", L"AGroupEntity", L"AGroupEntity", IdOf<AGroupEntity>()},
    {"AMeshListEntity", L"AMeshListEntity", L"AMeshListEntity", IdOf<AMeshListEntity>()},
    {"APolygonListEntity", L"APolygonListEntity", L"APolygonListEntity", IdOf<APolygonListEntity>()},
    {"AEdgeListEntity", L"AListEntity", L"AListEntity", IdOf<AEdgeListEntity>()},
    {"ATextListEntity", L"ATextListEntity", L"ATextListEntity", IdOf<ATextListEntity>()},
    {"AMeshEntity", L"AMeshEntity", L"AMeshEntity", IdOf<AMeshEntity>()},
    {"APolygonEntity", L"APolygonEntity", L"APolygonEntity", IdOf<APolygonEntity>()},
    {"AEdgeEntity", L"AEdgeEntity", L"AEdgeEntity", IdOf<AEdgeEntity>()},
    {"ATopoEntity", L"ATopoEntity", L"ATopoEntity", IdOf<ATopoEntity>()},
    {"AMaterial", L"AMaterial", L"AMaterial", IdOf<AMaterial>()},
    {"ATexture", L"ATexture", L"ATexture", IdOf<ATexture>()},
    {"ANodeStyle", L"ANodeStyle", L"", IdOf<ANodeStyle>()},
    {"ALineStyle", L"ALineStyle", L"ALineStyle", IdOf<ALineStyle>()},
    {"AFaceStyle", L"AFaceStyle", L"AFaceStyle", IdOf<AFaceStyle>()},
    {"ASceneNode", L"ASceneNode", L"", IdOf<ASceneNode>()},
    {"AGroupSceneNode", L"AGroupSceneNode", L"AGroupSceneNode", IdOf<AGroupSceneNode>()},
    {"AEntitySceneNode", L"AEntitySceneNode", L"AEntitySceneNode", IdOf<AEntitySceneNode>()},
    {"ATopoSceneNode", L"ATopoSceneNode", L"ATopoSceneNode", IdOf<ATopoSceneNode>()},
};
INSTANTIATE_TEST_SUITE_P(Table, SceneClass, ::testing::ValuesIn(kClasses), CaseName());

TEST(Entity, EdgeListIsFiledAsAListEntityOnly)
{
    const AEdgeListEntity edges;
    EXPECT_EQ(edges.GetRuntimeClassId().GetName(), L"AListEntity");
    std::unique_ptr<AObject> made(TSingleton<AClassFactory>::Instance().CreateObject(L"AListEntity"));
    // Equal ids do not prove the C++ type, so the object made under AListEntity is cast to the
    // edge list class as well.
    EXPECT_NE(dynamic_cast<AEdgeListEntity*>(made.get()), nullptr);
    EXPECT_EQ(std::unique_ptr<AObject>(TSingleton<AClassFactory>::Instance().CreateObject(L"AEdgeListEntity"))
                  .get(),
              nullptr);
}

// The cast tells the families apart, since each collector is another instance of the template. An
// unknown name gives a null collector, and casting null also answers false.
template <class T> bool FiledCollectorIsOf(const std::wstring& name)
{
    std::unique_ptr<AScenePtrCollector> collector(
        TSingleton<AScenePtrCollectorFactory>::Instance().CreateObject(name));
    return dynamic_cast<TScenePtrCollector<std::shared_ptr<T>>*>(collector.get()) != nullptr;
}

// One collector per family of shared scene objects, filed under the family's class name.
TEST(Entity, TheSixFamilyCollectorsAreFiled)
{
    EXPECT_TRUE(FiledCollectorIsOf<AEntity>(L"AEntity"));
    EXPECT_TRUE(FiledCollectorIsOf<ASubEntity>(L"ASubEntity"));
    EXPECT_TRUE(FiledCollectorIsOf<ASceneNode>(L"ASceneNode"));
    EXPECT_TRUE(FiledCollectorIsOf<ANodeStyle>(L"ANodeStyle"));
    EXPECT_TRUE(FiledCollectorIsOf<AMaterial>(L"AMaterial"));
    EXPECT_TRUE(FiledCollectorIsOf<ATexture>(L"ATexture"));
    const AScenePtrCollectorFactory& factory = TSingleton<AScenePtrCollectorFactory>::Instance();
    // The count catches a collector that is filed but not named above. Adding a family means
    // adding its line and raising this number.
    EXPECT_EQ(std::distance(factory.begin(), factory.end()), 6);
}

TEST(Entity, GroupBoxIsTheMergeOfItsChildrenInTheirOrder)
{
    auto a = std::make_shared<AMeshEntity>();
    a->SetItem(Mesh(0));
    auto b = std::make_shared<AEdgeEntity>();
    b->SetItem(Edge(0));
    // Has to come after SetItem, which would replace this box with the edge's own.
    b->SetBBox(Box(-3, 2, 0, -1, 5, 0.5));

    AGroupEntity group;
    group.AddEntity(a);
    group.AddEntity(b);
    // The first child's box runs from (0, 0, 0) to (1, 1, 1). Merging the second one, which
    // reaches from (-3, 2, 0) to (-1, 5, 0.5), gives (-3, 0, 0) to (1, 5, 1).
    AMath::AxisAlignedBox expected = a->GetBBox();
    expected.merge(b->GetBBox());
    EXPECT_EQ(group.GetBBox(), expected);
    // The children are copied into a vector so that the comparison does not depend on the
    // container behind GetAll(). The parentheses around the expected vector keep the commas in its
    // braces from splitting the macro's arguments.
    EXPECT_EQ(std::vector<std::shared_ptr<AEntity>>(group.GetAll().begin(), group.GetAll().end()),
              (std::vector<std::shared_ptr<AEntity>>{a, b}));

    LogCapture log;
    // A null child is logged and refused, and neither the children nor the box may change.
    group.AddEntity(nullptr);
    EXPECT_TRUE(LoggedExactly(log, {"Entity is NULL!"}));
    EXPECT_EQ(group.GetAll().size(), 2u);
    EXPECT_EQ(group.GetBBox(), expected);
}

// Mesh(0) spans x from 0 to 1 and Mesh(4) from 4 to 5, so adding both gives a box from 0 to 5 that
// also covers the gap between them.
TEST(Entity, ListBoxGrowsOnlyThroughAddItem)
{
    AMeshListEntity list;
    list.AddItem(Mesh(0));
    list.AddItem(Mesh(4));
    EXPECT_EQ(list.GetBBox(), Box(0, 0, 0, 5, 1, 1));

    // GetItems() gives the list's own container, so an assignment goes past AddItem and leaves the
    // box as it was. Mesh(10) lies wholly outside it; code that fills a list this way has to set
    // the box itself.
    list.GetItems() = {Mesh(10)};
    EXPECT_EQ(list.GetItems().size(), 1u);
    EXPECT_EQ(list.GetBBox(), Box(0, 0, 0, 5, 1, 1));

    LogCapture log;
    list.AddItem(nullptr);
    EXPECT_TRUE(LoggedExactly(log, {"Item is NULL!"}));
    EXPECT_EQ(list.GetItems().size(), 1u);
}

TEST(Entity, SimpleEntityTakesItsItemsBoxAndTopologyMergesItsLists)
{
    AMeshEntity simple;
    simple.SetItem(Mesh(5));
    // A simple entity holds one item, and setting another replaces the box instead of merging: x
    // runs from 1 to 2 and not from 1 to 6.
    simple.SetItem(Mesh(1));
    EXPECT_EQ(simple.GetBBox(), Box(1, 0, 0, 2, 1, 1));

    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(Mesh(0));
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(Edge(6));
    ATopoEntity topo;
    topo.SetFaces(faces);
    topo.SetEdges(edges);
    EXPECT_EQ(topo.GetFaces(), faces);
    EXPECT_EQ(topo.GetEdges(), edges);
    // The faces span x from 0 to 1 and the edge ends at 7, so the merged box reaches from 0 to 7.
    EXPECT_EQ(topo.GetBBox(), Box(0, 0, 0, 7, 1, 1));

    // Replacing a list only grows the box.
    auto small = std::make_shared<AMeshListEntity>();
    // Mesh(2) spans x from 2 to 3. A box rebuilt from the present lists would start at 2, but the
    // part that came from the replaced faces stays and it still starts at 0.
    small->AddItem(Mesh(2));
    topo.SetFaces(small);
    EXPECT_EQ(topo.GetFaces(), small);
    EXPECT_EQ(topo.GetBBox(), Box(0, 0, 0, 7, 1, 1));
}

// A copy has its own list of pointers to the same objects. Adding to the copy leaves the original
// alone, whereas a change to a shared child shows in both.
TEST(Entity, CopiesShareChildrenAndItems)
{
    auto child = std::make_shared<AMeshEntity>();
    AGroupEntity group;
    group.AddEntity(child);
    AGroupEntity copy(group);
    copy.AddEntity(std::make_shared<AMeshEntity>());
    EXPECT_EQ(group.GetAll().size(), 1u);
    EXPECT_EQ(copy.GetAll().front(), child);

    AMeshListEntity list;
    list.AddItem(Mesh(1));
    list.SetTag(4);
    AMeshListEntity listCopy;
    // Assignment is checked apart from copy construction and must carry the tag and the box along
    // with the items.
    listCopy = list;
    EXPECT_EQ(listCopy.GetItems().front(), list.GetItems().front());
    EXPECT_EQ(listCopy.GetTag(), 4);
    EXPECT_EQ(listCopy.GetBBox(), list.GetBBox());

    ASubText text;
    text.SetText(L"t");
    ASubText textCopy(text);
    // A text is a plain value and not shared, so changing the copy leaves the original's text.
    textCopy.SetText(L"u");
    EXPECT_EQ(text.GetText(), L"t");
}
