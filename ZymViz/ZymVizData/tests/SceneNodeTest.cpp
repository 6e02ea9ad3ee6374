// Scene nodes, the node visitor and selected nodes: boxes, style slots, visits, picks and the stream.
#include "VizDataTestUtil.h"

#include <ZymVizData/ASceneNodeVisitor.h>
#include <ZymVizData/ASelectedNode.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Builds any node kind with a default constructor. The box is set directly, not derived from an
// entity or from children, so a test knows exactly which box a parent will merge.
template <class Node> std::shared_ptr<Node> NodeWithBox(int id, const AMath::AxisAlignedBox& box)
{
    auto node = std::make_shared<Node>();
    node->SetId(id);
    node->SetBBox(box);
    return node;
}

// A node kind of another library: its visit goes to OnCustomVisit.
class MarkerNode : public ASceneNode
{
public:
    // `this` is passed on as a plain ASceneNode, so a visitor can handle such a kind without an
    // OnVisit overload for it.
    void Visit(ASceneNodeVisitor* visitor) override { visitor->OnCustomVisit(this); }
};

// Records each call as the kind and the node's id.
class RecordingNodeVisitor : public ASceneNodeVisitor
{
public:
    // Builds its entry here in the same form as Record, whose parameter is an ASceneNode.
    void OnVisit(ASelectedNode* node) override
    {
        m_Calls.push_back("Selected " + std::to_string(node->GetId()));
    }
    void OnVisit(ATopoSceneNode* node) override { Record("Topo", node); }
    void OnVisit(AGroupSceneNode* node) override { Record("Group", node); }
    void OnVisit(AEntitySceneNode* node) override { Record("Entity", node); }
    void OnCustomVisit(ASceneNode* node) override { Record("Custom", node); }
    const std::vector<std::string>& Calls() const { return m_Calls; }

private:
    void Record(const char* kind, ASceneNode* node)
    {
        // The inner parentheses make a std::string first, which can then be added to the char
        // pointer. Without them the code would add two pointers and not compile. Kind "Group" with
        // id 1 gives "Group 1".
        m_Calls.push_back(kind + (" " + std::to_string(node->GetId())));
    }
    // Entries stay in call order, so comparing the whole vector checks the order and the number of
    // visits as well as the overloads chosen.
    std::vector<std::string> m_Calls;
};

// Sets a mesh but no box of its own choosing. A test that depends on the entity's box calls
// SetBBox before handing the entity to a node.
std::shared_ptr<AMeshEntity> MeshEntityOf(int tag)
{
    auto entity = std::make_shared<AMeshEntity>();
    entity->SetItem(Mesh(tag));
    return entity;
}

// Builds a selected node around a fresh entity scene node, so trees of records can be written as
// nested calls. Null children are passed on to AddChildNode unchanged, which the search and leaf
// tests rely on.
std::shared_ptr<ASelectedNode> Record(int id,
                                      std::initializer_list<std::shared_ptr<ASelectedNode>> children = {})
{
    auto record = std::make_shared<ASelectedNode>(std::make_shared<AEntitySceneNode>());
    record->SetId(id);
    // The scene node's id is the record's id plus 100: record 8 wraps scene node 108. An assertion
    // on an id thus shows whether it came from the record or from the scene node.
    record->GetSceneNode()->SetId(100 + id);
    for (const auto& child : children)
        record->AddChildNode(child);
    return record;
}

} // namespace

TEST(SceneNode, NewNodesHaveTheirDefaults)
{
    const AGroupSceneNode group;
    EXPECT_EQ(group.GetId(), -1);
    EXPECT_TRUE(group.GetBBox().isNull());
    // DescribeNode takes a shared pointer, so the group is copied into one, and the copy has to
    // keep the defaults too. The four "null" lines stand for the four empty style slots, matching
    // the slot count checked next.
    EXPECT_EQ(DescribeNode(std::make_shared<AGroupSceneNode>(group)),
              "#1 AGroupSceneNode id -1 visible 1 null box transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
              "  null\n  null\n  null\n  null\n");
    EXPECT_EQ(group.GetStyles().size(), 4u);
    EXPECT_TRUE(group.IsVisible());
    EXPECT_EQ(group.GetChildCount(), 0);
    EXPECT_TRUE(group.GetChildNodes().empty());
    EXPECT_EQ(AEntitySceneNode().GetEntity(), nullptr);
    EXPECT_EQ(ATopoSceneNode().GetFaces(), nullptr);
    EXPECT_EQ(ATopoSceneNode().GetEdges(), nullptr);
}

// Each child's box is moved by the child's transform before it is merged.
TEST(SceneNode, GroupBoxIsTheUnionOfItsChildrenMovedByTheirTransforms)
{
    AGroupSceneNode group;
    group.AddChildNode(NodeWithBox<AEntitySceneNode>(1, Box(0, 0, 0, 1, 1, 1)));
    auto moved = NodeWithBox<AEntitySceneNode>(2, Box(0, 0, 0, 1, 1, 1));
    moved->SetTransform(Translation(10, 0, 0));
    group.AddChildNode(moved);
    // The second child covers x from 0 to 1 and is shifted by 10, giving 10 to 11. Merged with the
    // first child's 0 to 1, x runs from 0 to 11 while y and z stay 0 to 1.
    EXPECT_EQ(group.GetBBox(), Box(0, 0, 0, 11, 1, 1));
    EXPECT_EQ(group.GetChildCount(), 2);

    // A later change of a child's transform does not reach the group's box.
    moved->SetTransform(Translation(100, 0, 0));
    // The merge happens inside AddChildNode. Code that moves a child after adding it must bring
    // the group's box up to date by other means.
    EXPECT_EQ(group.GetBBox(), Box(0, 0, 0, 11, 1, 1));

    auto scaled = NodeWithBox<AGroupSceneNode>(3, Box(-1, -1, -1, 1, 1, 1));
    AMath::Matrix4 scale = Translation(0, 0, -5);
    // Adds a scale of 3 along z to the translation, so the test covers more than a plain shift of
    // the corners.
    scale[2][2] = 3;
    scaled->SetTransform(scale);
    group.AddChildNode(scaled);
    // The child's z range of -1 to 1 is scaled to -3 to 3 and then shifted by -5, giving -8 to -2.
    // The union with the earlier 0 to 1 is -8 to 1. In x, the child's -1 to 1 joins 0 to 11 as -1
    // to 11.
    EXPECT_EQ(group.GetBBox(), Box(-1, -1, -8, 11, 1, 1));

    LogCapture log;
    // A null child is reported and dropped: the count stays at 3 and the box does not change.
    group.AddChildNode(nullptr);
    EXPECT_TRUE(LoggedExactly(log, {"SceneNode is NULL!"}));
    EXPECT_EQ(group.GetChildCount(), 3);
    EXPECT_EQ(group.GetBBox(), Box(-1, -1, -8, 11, 1, 1));

    // Clearing also resets the box to null. Otherwise children added later would be merged into
    // the extent of those removed.
    group.ClearChildren();
    EXPECT_EQ(group.GetChildCount(), 0);
    EXPECT_TRUE(group.GetBBox().isNull());
}

TEST(SceneNode, EntityNodeTakesItsEntitysBox)
{
    AEntitySceneNode node;
    auto entity = MeshEntityOf(0);
    entity->SetBBox(Box(0, 0, 0, 2, 2, 2));
    // The node takes over the box at the moment the entity is set, so the entity's box has to be
    // in place before this call.
    node.SetEntity(entity);
    EXPECT_EQ(node.GetEntity(), entity);
    EXPECT_EQ(node.GetBBox(), Box(0, 0, 0, 2, 2, 2));
    // Removing the entity leaves the last box standing. A caller that needs an empty box has to
    // reset it separately.
    node.SetEntity(nullptr);
    EXPECT_EQ(node.GetEntity(), nullptr);
    EXPECT_EQ(node.GetBBox(), Box(0, 0, 0, 2, 2, 2));

    ATopoSceneNode topo;
    // The face list has no items here, and setting it leaves the topology node's box null.
    topo.SetFaces(std::make_shared<AMeshListEntity>());
    EXPECT_TRUE(topo.GetBBox().isNull());
}

TEST(SceneNode, StyleSlots)
{
    AEntitySceneNode node;
    auto face = std::make_shared<AFaceStyle>();
    auto line = std::make_shared<ALineStyle>();
    node.SetStyle(FaceStyleIndex, face);
    node.SetStyle(LineStyleIndex, line);
    EXPECT_EQ(node.GetStyle(FaceStyleIndex), face);
    EXPECT_EQ(node.GetStyle(LineStyleIndex), line);

    LogCapture log;
    // Three styles do not match the four slots, so the list is refused as a whole. Had it been
    // applied from the front, the face slot would now hold `line`; it still holds `face`.
    node.SetStyles({line, face, line});
    EXPECT_EQ(node.GetStyle(FaceStyleIndex), face);
    // Valid indices run from 0 to 3. Index 4 is one past the end for the setter and -1 is one
    // before the start for the getter. Both are reported, and the getter answers null.
    node.SetStyle(static_cast<AStyleIndex>(4), face);
    EXPECT_EQ(node.GetStyle(static_cast<AStyleIndex>(-1)), nullptr);
    EXPECT_TRUE(
        LoggedExactly(log, {"Size is incorrect!", "Style index out of range!", "Style index out of range!"}));
    // The refused calls have not resized the slot vector: the out-of-range write did not append a
    // fifth entry.
    EXPECT_EQ(node.GetStyles().size(), 4u);

    // With four entries the list is accepted. Slots do not check the kind of style, so a line
    // style can sit in the face slot, and null is a valid entry.
    node.SetStyles({line, face, nullptr, face});
    EXPECT_EQ(node.GetStyle(FaceStyleIndex), line);
    EXPECT_EQ(node.GetStyle(static_cast<AStyleIndex>(3)), face);
    // Null is accepted here too and is the way to empty a single slot.
    node.SetStyle(LineStyleIndex, nullptr);
    EXPECT_EQ(node.GetStyle(LineStyleIndex), nullptr);
}

// Copies share children and styles but not the child list.
TEST(SceneNode, CopiesShareChildrenAndStyles)
{
    auto child = NodeWithBox<AEntitySceneNode>(1, Box(0, 0, 0, 1, 1, 1));
    auto style = std::make_shared<ALineStyle>();
    AGroupSceneNode group;
    group.SetId(5);
    group.AddChildNode(child);
    group.SetStyle(LineStyleIndex, style);
    AGroupSceneNode copy(group);
    // The child goes into the copy's list alone. The original keeps one child, while the first
    // entry of both lists is the same object.
    copy.AddChildNode(NodeWithBox<AEntitySceneNode>(2, Box(0, 0, 0, 1, 1, 1)));
    EXPECT_EQ(group.GetChildCount(), 1);
    EXPECT_EQ(copy.GetChildNodes().front(), child);
    EXPECT_EQ(copy.GetId(), 5);
    // The colour is changed through the copy and read through the original. Styles are shared by
    // pointer, so editing one in place affects every node that holds it.
    copy.GetStyle(LineStyleIndex)->SetColor(AMath::ColourValue::Green);
    EXPECT_EQ(group.GetStyle(LineStyleIndex)->GetColor(), AMath::ColourValue::Green);

    AEntitySceneNode entityNode;
    entityNode.SetEntity(MeshEntityOf(0));
    AEntitySceneNode entityCopy;
    // Assignment follows the same rule as copy construction: the entity pointer is taken over and
    // the entity itself is not cloned.
    entityCopy = entityNode;
    EXPECT_EQ(entityCopy.GetEntity(), entityNode.GetEntity());
}

// Each node calls its own overload once; a group does not descend.
TEST(SceneNodeVisitor, EachNodeCallsItsOwnOverloadOnce)
{
    auto group = std::make_shared<AGroupSceneNode>();
    group->SetId(1);
    // This child is what proves that a group does not descend: an entry "Entity 2" would appear in
    // the recorded calls if it did.
    group->AddChildNode(NodeWithBox<AEntitySceneNode>(2, Box(0, 0, 0, 1, 1, 1)));
    // The vector holds base pointers, so the right overload can be reached only through the
    // virtual Visit. The null boxes play no part here.
    const std::vector<std::shared_ptr<ASceneNode>> nodes = {
        group, NodeWithBox<AEntitySceneNode>(3, AMath::AxisAlignedBox()),
        NodeWithBox<ATopoSceneNode>(4, AMath::AxisAlignedBox()),
        NodeWithBox<MarkerNode>(5, AMath::AxisAlignedBox())};
    RecordingNodeVisitor visitor;
    for (const auto& node : nodes)
        node->Visit(&visitor);
    // The record wraps the group with id 1 but has id 6. The expected "Selected 6" shows that
    // visiting a record reports the record itself and does not pass on to its scene node.
    ASelectedNode record(group);
    record.SetId(6);
    record.Visit(&visitor);
    EXPECT_EQ(visitor.Calls(),
              (std::vector<std::string>{"Group 1", "Entity 3", "Topo 4", "Custom 5", "Selected 6"}));
}

TEST(SelectedNode, NewRecordAndItsSceneNodesFields)
{
    auto node = NodeWithBox<AEntitySceneNode>(3, Box(0, 0, 0, 1, 2, 3));
    node->SetTransform(Translation(1, 2, 3));
    auto style = std::make_shared<AFaceStyle>();
    node->SetStyle(FaceStyleIndex, style);
    ASelectedNode record(node);
    // A new record starts at id 0, whereas a new scene node starts at -1, so the two defaults
    // cannot stand in for each other.
    EXPECT_EQ(record.GetId(), 0);
    EXPECT_TRUE(record.IsVisible());
    EXPECT_EQ(record.GetEntity(), nullptr);
    EXPECT_EQ(record.GetHitPos(), 0.0);
    EXPECT_EQ(record.GetSceneNode(), node);
    EXPECT_TRUE(record.GetChildNodes().empty());
    // Transform, box and style are answered from the wrapped scene node, since none of them was
    // set on the record.
    EXPECT_EQ(record.GetTransform().getTrans(), AMath::Vector3(1, 2, 3));
    EXPECT_EQ(record.GetBBox(), Box(0, 0, 0, 1, 2, 3));
    EXPECT_EQ(record.GetStyle(FaceStyleIndex), style);
    // Without child records the record is its own leaf, so its own scene node is returned.
    EXPECT_EQ(record.GetLeafSceneNode(), node);

    // Unlike a group node, a record accepts a null child and counts it. Code that walks child
    // records therefore has to expect null entries.
    record.AddChildNode(nullptr);
    // The copy has its own child list: clearing the original's list afterwards leaves the copy's
    // single entry in place.
    ASelectedNode copy(record);
    record.ClearChildNodes();
    EXPECT_EQ(copy.GetChildNodes().size(), 1u);
}

// A record made without a scene node gives neutral answers instead of crashing.
TEST(SelectedNode, RecordWithoutSceneNodeAssertsAndGivesNeutralValues)
{
    ASelectedNode record(nullptr);
    LogCapture log;
    EXPECT_EQ(record.GetTransform().getTrans(), AMath::Vector3::ZERO);
    EXPECT_TRUE(record.GetBBox().isNull());
    EXPECT_EQ(record.GetStyle(FaceStyleIndex), nullptr);
    // One message for each of the three getters called above. The neutral answers are a zero
    // translation, a null box and a null style.
    EXPECT_TRUE(LoggedExactly(log, {"SceneNode is NULL!", "SceneNode is NULL!", "SceneNode is NULL!"}));
}

// The root and its direct children are found; a grandchild is not.
TEST(SelectedNode, FindNodeLooksAtTheRootAndItsDirectChildrenOnly)
{
    auto grandchild = Record(4);
    auto second = Record(3, {grandchild});
    auto first = Record(2);
    // The child list opens with a null entry, which the search has to step over, and holds two
    // records with id 3 to test duplicates.
    auto root = Record(1, {nullptr, first, second, Record(3)});
    EXPECT_EQ(ASelectedNode::FindNode(root, 1), root);
    EXPECT_EQ(ASelectedNode::FindNode(root, 2), first);
    // With two children of the same id, the earlier one in the list wins.
    EXPECT_EQ(ASelectedNode::FindNode(root, 3), second);
    // Record 4 exists, but below record 3, two levels under the root. It gives null just like id
    // 99, which is nowhere in the tree.
    EXPECT_EQ(ASelectedNode::FindNode(root, 4), nullptr);
    EXPECT_EQ(ASelectedNode::FindNode(root, 99), nullptr);
    EXPECT_EQ(ASelectedNode::FindNode(nullptr, 1), nullptr);
    // A record of the root's id deeper down does not shadow the root.
    EXPECT_EQ(ASelectedNode::FindNode(Record(7, {Record(7)}), 7)->GetSceneNode()->GetId(), 107);
}

// The leaf follows first child records all the way down.
TEST(SelectedNode, LeafSceneNodeFollowsTheFirstChildRecords)
{
    auto deepFirst = Record(5);
    auto root = Record(1, {Record(2, {deepFirst, Record(6)}), Record(3)});
    // The path is 1, 2, 5, so the answer is scene node 105. Records 3 and 6 are second children
    // and are not looked at.
    EXPECT_EQ(root->GetLeafSceneNode(), deepFirst->GetSceneNode());
    EXPECT_EQ(Record(8)->GetLeafSceneNode()->GetId(), 108);

    // The first child of record 2 is null. The walk stops there with a message and a null result
    // and does not fall back to the sibling record 3.
    auto broken = Record(1, {Record(2, {nullptr, Record(3)})});
    LogCapture log;
    EXPECT_EQ(broken->GetLeafSceneNode(), nullptr);
    EXPECT_TRUE(LoggedExactly(log, {"Selected node is NULL!"}));
}

// The scene node base part: id, visible flag, 128 bytes of transform, the box's corners, then the
// style vector record (count, "vector", one reference per slot).
TEST(SceneNodeStream, BasePartLayout)
{
    auto node = NodeWithBox<AEntitySceneNode>(42, Box(1, 2, 3, 4, 5, 6));
    node->SetVisible(false);
    AMath::Matrix4 transform = Translation(7, 8, 9);
    // Puts a value into the last row, which a plain translation leaves at its default. This shows
    // that the full 4x4 matrix is stored and not just its upper three rows.
    transform[3][0] = 0.5;
    node->SetTransform(transform);
    const std::vector<char> own = OwnData(WriteObject<ASceneNode>(node), L"AEntitySceneNode");

    StreamBytes expected;
    // The flag is written as one byte. The node was made invisible so that this byte differs from
    // the default of 1.
    expected.Int32(42).Byte(0);
    // Elements go out row by row as doubles: 16 times 8 bytes gives the 128 bytes.
    for (const auto& row : transform.m)
        for (const double element : row)
            expected.Double(element);
    // The minimum corner comes first, then the maximum: six doubles, 48 bytes.
    for (const double corner : {1, 2, 3, 4, 5, 6})
        expected.Double(corner);
    // The first four zeros are the empty style slots. The fifth is the entity node's own part, its
    // null entity reference, which follows directly after the base part.
    expected.Int32(4).Text(L"vector").Int32(0).Int32(0).Int32(0).Int32(0).Int32(0);
    EXPECT_EQ(own, expected.Bytes());
    // In order: id 4, flag 1, transform 128, box 48, style count 4, the text "vector" 16 (a 4-byte
    // length and six 2-byte units), four style references 16, entity reference 4. That makes 221
    // bytes.
    EXPECT_EQ(own.size(), 4u + 1 + 128 + 48 + 4 + 16 + 16 + 4);
}

// Groups, entity and topology nodes, their styles, materials, textures, entities and every sharing
// between them (the description numbers shared objects) come back; a golden file pins the bytes.
TEST(SceneNodeStream, SceneGraphRoundTrips)
{
    const auto root = SceneGraph();
    const std::vector<char> bytes = WriteObject<ASceneNode>(root);
    // Comparing with stored bytes catches a format change that writer and reader share, which a
    // round trip alone would not notice.
    ExpectMatchesGolden(bytes, "scene_graph.bin");

    LogCapture log;
    // Starts as true so that the check below passes only if the read really reports success. Other
    // tests here do the same.
    bool failed = true;
    const auto read = ReadObject<ASceneNode>(bytes, &failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(LoggedExactly(log, {}));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(DescribeNode(read), DescribeNode(root));

    const auto group = std::dynamic_pointer_cast<AGroupSceneNode>(read);
    ASSERT_NE(group, nullptr);
    // The child list is copied into a vector so that children can be picked by index.
    const std::vector<std::shared_ptr<ASceneNode>> children(group->GetChildNodes().begin(),
                                                            group->GetChildNodes().end());
    ASSERT_EQ(children.size(), 3u);
    const auto inner = std::dynamic_pointer_cast<AGroupSceneNode>(children[2]);
    ASSERT_NE(inner, nullptr);
    // The inner group's first child is the root's first child: the same object, reached by two
    // paths. Pointer equality is the point here, since equal contents could also come from two
    // copies.
    EXPECT_EQ(inner->GetChildNodes().front(), children[0]);
    EXPECT_EQ(children[0]->GetStyle(LineStyleIndex), children[1]->GetStyle(LineStyleIndex));
    // Sharing also holds across different slots and levels: the first child's face style is the
    // object in the root's slot 2.
    EXPECT_EQ(children[0]->GetStyle(FaceStyleIndex), group->GetStyle(static_cast<AStyleIndex>(2)));
    ASSERT_NE(std::dynamic_pointer_cast<ATopoSceneNode>(children[1]), nullptr);
    EXPECT_FALSE(children[1]->IsVisible());
}

// A topology node travels under its own class name with its lists, and what follows it in the
// stream reads on.
TEST(SceneNodeStream, TopologyNodeReadsBackWithItsListsAndTheStreamGoesOn)
{
    auto topo = NodeWithBox<ATopoSceneNode>(3, Box(0, 0, 0, 1, 1, 1));
    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(Mesh(0));
    topo->SetFaces(faces);
    auto edges = std::make_shared<AEdgeListEntity>();
    edges->AddItem(Edge(0));
    edges->AddItem(Edge(1));
    topo->SetEdges(edges);
    auto next = NodeWithBox<AEntitySceneNode>(4, Box(0, 0, 0, 2, 2, 2));
    next->SetEntity(MeshEntityOf(9));
    // A topology node with neither faces nor edges sits between the other two. If its empty lists
    // were read with the wrong length, the node after it would come out wrong.
    auto withoutFaces = NodeWithBox<ATopoSceneNode>(5, Box(1, 1, 1, 2, 2, 2));

    const std::vector<char> bytes = WriteScene(
        [&](ASceneSerializeContext& s)
        {
            // Written through the base type, yet the object's actual class name must reach the
            // stream, because the reader creates the object from that name. The two text searches
            // below check this.
            s.Collector().WritePtr<ASceneNode>(s, topo);
            s.Collector().WritePtr<ASceneNode>(s, withoutFaces);
            s.Collector().WritePtr<ASceneNode>(s, next);
        });
    EXPECT_NE(FindStreamText(bytes, L"ATopoSceneNode"), std::string::npos);
    EXPECT_EQ(FindStreamText(bytes, L"ASceneNode"), std::string::npos);

    std::shared_ptr<ASceneNode> a, b, c;
    LogCapture log;
    const ReadOutcome outcome = ReadScene(bytes,
                                          [&](ASceneSerializeContext& s)
                                          {
                                              // References have to be read in the order they were
                                              // written, as the stream is consumed from front to
                                              // back.
                                              s.Collector().ReadBasePtr<ASceneNode>(s, a);
                                              s.Collector().ReadBasePtr<ASceneNode>(s, b);
                                              s.Collector().ReadBasePtr<ASceneNode>(s, c);
                                          });
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(LoggedExactly(log, {}));
    EXPECT_EQ(DescribeNode(a), DescribeNode(topo));
    EXPECT_EQ(DescribeNode(b), DescribeNode(withoutFaces));
    EXPECT_EQ(DescribeNode(c), DescribeNode(next));
    ASSERT_NE(std::dynamic_pointer_cast<ATopoSceneNode>(a), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ATopoSceneNode>(a)->GetEdges()->GetItems().size(), 2u);
}

TEST(SceneNodeStream, NullBoxComesBackFiniteWithItsCorners)
{
    const auto read = ReadObject<ASceneNode>(WriteObject<ASceneNode>(std::make_shared<AGroupSceneNode>()));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetBBox().isFinite());
    // The null state does not survive the stream: a null box returns as a finite one with both
    // corners at the origin. Code that asks isNull after loading gets a different answer than
    // before saving.
    EXPECT_EQ(read->GetBBox(), Box(0, 0, 0, 0, 0, 0));
}

// A style count other than the node's slot count appends the styles read after the slots; an empty
// entry is asserted and left out.
TEST(SceneNodeStream, OtherStyleCountAppendsSlots)
{
    // The node part announces three styles: a line style under key 2, an empty reference, and key
    // 2 again. The last zero is the entity node's null entity reference.
    const std::vector<char> bytes = StreamBytes()
                                        .Header()
                                        .Object(1, L"AEntitySceneNode")
                                        .NodePart(7, 1, 3)
                                        .Object(2, L"ALineStyle")
                                        .Colour(1, 0, 0, 1)
                                        .Float(3)
                                        .Byte(0)
                                        .Int32(0)
                                        .Int32(2)
                                        .Int32(0)
                                        .Bytes();
    LogCapture log;
    bool failed = true;
    const auto read = ReadObject<ASceneNode>(bytes, &failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(LoggedExactly(log, {"Can't find Node"}));
    ASSERT_NE(read, nullptr);
    const auto& styles = read->GetStyles();
    // Four slots stay as they were and two styles are appended, 4 + 3 - 1 = 6, because the empty
    // entry is left out. The appended styles start at index 4, not in the slots.
    ASSERT_EQ(styles.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(styles[i], nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<ALineStyle>(styles[4]), nullptr);
    // The second entry was just key 2, so it resolves to the object already read and no new style
    // is made.
    EXPECT_EQ(styles[5], styles[4]);
    EXPECT_EQ(std::dynamic_pointer_cast<ALineStyle>(styles[4])->GetLineWidth(), 3.0f);
}

// Reading into an existing group appends its children and leaves out empty ones; the box is the one
// stored. Reading into an entity node with a null entity reference keeps its entity.
TEST(SceneNodeStream, ReadingIntoExistingNodes)
{
    // The group's own fields come first with no object record around them, since the test calls
    // Serialize on an existing group. Then come a child count of 2, an empty reference and one
    // entity node.
    const std::vector<char> groupBytes = StreamBytes()
                                             .Header()
                                             .PlainNodePart(1)
                                             .Int32(2)
                                             .Int32(0)
                                             .Object(2, L"AEntitySceneNode")
                                             .PlainNodePart(2)
                                             .Int32(0)
                                             .Bytes();
    AGroupSceneNode group;
    auto existing = NodeWithBox<AEntitySceneNode>(9, Box(0, 0, 0, 5, 5, 5));
    group.AddChildNode(existing);
    LogCapture log;
    EXPECT_FALSE(ReadScene(groupBytes, [&](ASceneSerializeContext& s) { group.Serialize(s); }).failed);
    EXPECT_TRUE(LoggedExactly(log, {"Can't find Node"}));
    ASSERT_EQ(group.GetChildCount(), 2);
    EXPECT_EQ(group.GetChildNodes().front(), existing);
    EXPECT_EQ(group.GetChildNodes().back()->GetId(), 2);
    // The stored box replaces the old one and is not merged again from the children, although the
    // existing child's box reaches 5 on each axis.
    EXPECT_EQ(group.GetBBox(), Box(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(group.GetId(), 1);

    AEntitySceneNode node;
    const auto entity = MeshEntityOf(3);
    node.SetEntity(entity);
    const std::vector<char> nodeBytes = StreamBytes().Header().PlainNodePart(4).Int32(0).Bytes();
    EXPECT_FALSE(ReadScene(nodeBytes, [&](ASceneSerializeContext& s) { node.Serialize(s); }).failed);
    // The null reference leaves the entity alone, while the base fields are overwritten: the id is
    // now 4.
    EXPECT_EQ(node.GetEntity(), entity);
    EXPECT_EQ(node.GetId(), 4);
}

// Two nodes sharing one style write it in full once and read back sharing it.
TEST(SceneNodeStream, SharedStyleIsWrittenOnce)
{
    auto style = std::make_shared<ALineStyle>(4.0f, AMath::ColourValue::Green);
    auto a = std::make_shared<AEntitySceneNode>();
    auto b = std::make_shared<AEntitySceneNode>();
    a->SetStyle(LineStyleIndex, style);
    b->SetStyle(LineStyleIndex, style);
    auto group = std::make_shared<AGroupSceneNode>();
    group->AddChildNode(a);
    group->AddChildNode(b);
    const std::vector<char> bytes = WriteObject<ASceneNode>(group);
    const size_t first = FindStreamText(bytes, L"ALineStyle");
    ASSERT_NE(first, std::string::npos);
    // The search resumes one byte after the first hit, so it cannot find the same occurrence
    // again. A second hit would mean that the style was written in full twice.
    EXPECT_EQ(FindStreamText(std::vector<char>(bytes.begin() + first + 1, bytes.end()), L"ALineStyle"),
              std::string::npos);
    const auto read = std::dynamic_pointer_cast<AGroupSceneNode>(ReadObject<ASceneNode>(bytes));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetChildCount(), 2);
    // Needed before the comparison below, which two null styles would also satisfy.
    EXPECT_NE(read->GetChildNodes().front()->GetStyle(LineStyleIndex), nullptr);
    EXPECT_EQ(read->GetChildNodes().front()->GetStyle(LineStyleIndex),
              read->GetChildNodes().back()->GetStyle(LineStyleIndex));
}
