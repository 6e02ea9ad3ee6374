// Scene node streams from outside: forged, truncated and damaged node, style, material and texture
// records fail cleanly with a neutral result.
#include "VizDataTestUtil.h"

#include <ZymTestSupport/CaseName.h>
#include <ZymVizData/ASceneNodeVisitor.h>
#include <ZymVizData/ASelectedNode.h>

#include <limits>
#include <set>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Walks a node tree once per node, shared nodes included once, and visits every entity.
class TreeWalker : public ASceneNodeVisitor
{
public:
    void OnVisit(ASelectedNode*) override {}
    void OnVisit(ATopoSceneNode* node) override
    {
        Entity(node->GetFaces());
        Entity(node->GetEdges());
    }
    // Each child is entered in m_Seen before it is visited, and insert reports false for a node
    // met before. A child that hangs under two groups is therefore walked once, and a cycle could
    // not loop forever. Visit on the child comes back to the overload for its class, which carries
    // the walk down.
    void OnVisit(AGroupSceneNode* node) override
    {
        for (const auto& child : node->GetChildNodes())
            if (m_Seen.insert(child.get()).second)
                child->Visit(this);
    }
    void OnVisit(AEntitySceneNode* node) override { Entity(node->GetEntity()); }
    void OnCustomVisit(ASceneNode*) override {}

private:
    void Entity(const std::shared_ptr<AEntity>& entity)
    {
        if (!entity)
            return;
        RecordingVisitor visitor(0xF);
        entity->Visit(visitor);
    }
    // Holds the children met so far; the root is visited by the caller and not entered at the
    // start. Nodes are known by address, so one walker serves one tree: a later tree could reuse
    // an address and have that node skipped.
    std::set<const ASceneNode*> m_Seen;
};

typedef DamagedReading<ASceneNode> Reading;

// Reads one scene node reference, then checks that a failed stream reads nothing more.
Reading ReadDamagedNode(const std::vector<char>& bytes)
{
    // The lambda is for the stream after a failure. The pointers start null and have to stay null,
    // and the count has to come back as 0, so a loop over it would do nothing.
    return ReadDamagedObject<ASceneNode>(bytes,
                                         [](ASceneSerializeContext& s)
                                         {
                                             std::shared_ptr<ANodeStyle> style;
                                             s.Collector().ReadBasePtr<ANodeStyle>(s, style);
                                             std::shared_ptr<ASceneNode> next;
                                             s.Collector().ReadBasePtr<ASceneNode>(s, next);
                                             EXPECT_EQ(style, nullptr);
                                             EXPECT_EQ(next, nullptr);
                                             EXPECT_EQ(s.ReadCount(1), 0);
                                         });
}

// A group node that starts a stream, with four empty style slots, before its child count.
StreamBytes GroupNode()
{
    StreamBytes bytes;
    bytes.Header().Object(1, L"AGroupSceneNode").PlainNodePart();
    return bytes;
}

// An entity node whose face slot is the reference that follows.
StreamBytes FaceSlot()
{
    StreamBytes bytes;
    // The node is key 1 and NodePart stops before the slots, so the caller's next object is the
    // style in the face slot, with key 2. The helpers below stack on this one with key 3 for the
    // material, and their callers go on with key 4 for the texture.
    bytes.Header().Object(1, L"AEntitySceneNode").NodePart();
    return bytes;
}

// A face slot holding a face style whose material reference follows.
StreamBytes MaterialOfAFaceStyle()
{
    return FaceSlot().Object(2, L"AFaceStyle").Colour(1, 1, 1, 1).Byte(0).Byte(1);
}

// A material whose diffuse texture reference follows.
StreamBytes TextureOfAMaterial()
{
    return MaterialOfAFaceStyle()
        .Object(3, L"AMaterial")
        .Colour(0, 0, 0, 1)
        .Colour(0, 0, 0, 1)
        .Colour(0, 0, 0, 1)
        .Colour(0, 0, 0, 1)
        .Float(5);
}

// A group node whose fields have the value at index (0 to 15: the transform, 16 to 21: the box).
StreamBytes GroupNodeWith(int index, double value)
{
    StreamBytes bytes;
    bytes.Header().Object(1, L"AGroupSceneNode").Int32(-1).Byte(1);
    // Writes the 16 numbers of an identity transform and the 6 of a zero box, with one of them
    // replaced. Ones fall on 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix; i = 20 is also a
    // multiple of 5 but lies in the box, so the test i < 16 keeps it 0. With index 5 the second
    // diagonal entry becomes value, with index 21 the last number of the box does.
    for (int i = 0; i < 22; ++i)
        bytes.Double(i == index ? value : i < 16 && i % 5 == 0 ? 1.0 : 0.0);
    // Completes the record with four empty style slots and, as the fifth zero, a child count of 0.
    // The stream is then whole, so the chosen number is the only thing left to fail on.
    return bytes.Int32(4).Text(L"vector").Int32(0).Int32(0).Int32(0).Int32(0).Int32(0);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

StreamBytes NestedGroupNodes(int depth)
{
    StreamBytes bytes;
    bytes.Header();
    // Each round opens a group that announces one child, and the next round's object is that
    // child. The innermost group is still owed its child, so callers append Int32(0), an empty
    // reference. Depth 2 gives group 1, count 1, group 2, count 1, then that 0. Keys start at 1
    // because 0 means no object.
    for (int key = 1; key <= depth; ++key)
        bytes.Object(key, L"AGroupSceneNode").PlainNodePart().Int32(1);
    return bytes;
}

} // namespace

class UntrustedSceneNodeStreamForged : public ::testing::TestWithParam<ForgedStreamCase>
{
};

// Each forged stream fails with exactly its messages, gives no node, and reads nothing afterwards.
TEST_P(UntrustedSceneNodeStreamForged, FailsWithItsMessagesAndNoNode)
{
    ExpectForgedFails<ASceneNode>(ReadDamagedNode, GetParam());
}

// The message shows how far the reader got. An unknown or abstract class gives two messages, one
// for the creation and one for the cast; an object of the wrong kind is created and gives only the
// second. 0x40000000 is 1073741824, and at 4 bytes a reference it would need 2^32 bytes, which
// wraps to 0 in 32 bits. In the ancestor row key 1 does not resolve to the unfinished group: the
// reader looks for a class name after it and meets the end.
const ForgedStreamCase kForgedNodes[] = {
    {"AbstractSceneNode",
     StreamBytes().Header().Object(1, L"ASceneNode").PlainNodePart().Bytes(),
     {"Failed to create object ASceneNode", "Failed to cast object: ASceneNode"}},
    {"EntityWhereANodeBelongs",
     StreamBytes().Header().Object(1, L"AMeshEntity").BasePart().Int32(0).Bytes(),
     {"Failed to cast object: ASceneNode"}},
    {"VisibleFlagTwo",
     StreamBytes().Header().Object(1, L"AGroupSceneNode").NodePart(-1, 2).Bytes(),
     {"Invalid flag in scene stream"}},
    {"TransformCutShort",
     StreamBytes().Header().Object(1, L"AGroupSceneNode").Int32(-1).Byte(1).Double(1).Double(0).Bytes(),
     {"Unexpected end of scene stream"}},
    {"StyleCountHuge",
     StreamBytes().Header().Object(1, L"AEntitySceneNode").NodePart(-1, 1, 0x40000000).Bytes(),
     {"Invalid count in scene stream: 1073741824"}},
    {"StyleCountNegative",
     StreamBytes().Header().Object(1, L"AEntitySceneNode").NodePart(-1, 1, -3).Int32(0).Bytes(),
     {"Invalid count in scene stream: -3"}},
    {"StyleVectorNameHuge",
     StreamBytes().Header().Object(1, L"AEntitySceneNode").NodeFields().Int32(0).Int32(0x7FFFFFFF).Bytes(),
     {"Invalid count in scene stream: 2147483647"}},
    {"StyleSlotsBeyondTheFile",
     StreamBytes().Header().Object(1, L"AEntitySceneNode").NodePart().Int32(0).Int32(0).Bytes(),
     {"Unexpected end of scene stream"}},
    {"BaseStyleClass",
     FaceSlot().Object(2, L"ANodeStyle").Colour(1, 1, 1, 1).Bytes(),
     {"Failed to create object ANodeStyle", "Failed to cast object: ANodeStyle"}},
    {"MaterialWhereAStyleBelongs",
     FaceSlot().Object(2, L"AMaterial").Colour(1, 1, 1, 1).Bytes(),
     {"Failed to cast object: ANodeStyle"}},
    {"LineStyleFlagSeven",
     FaceSlot().Object(2, L"ALineStyle").Colour(0, 0, 1, 1).Float(1).Byte(7).Bytes(),
     {"Invalid flag in scene stream"}},
    {"FaceStyleFlag255",
     FaceSlot().Object(2, L"AFaceStyle").Colour(1, 1, 1, 1).Byte(0).Byte(255).Int32(0).Bytes(),
     {"Invalid flag in scene stream"}},
    {"LineStyleCutShort",
     FaceSlot().Object(2, L"ALineStyle").Colour(0, 0, 1, 1).Bytes(),
     {"Unexpected end of scene stream"}},
    {"TextureWhereAMaterialBelongs",
     MaterialOfAFaceStyle().Object(3, L"ATexture").Int32(0).Int32(0).Byte(0).Bytes(),
     {"Failed to cast object: AMaterial"}},
    {"MaterialCutShort",
     MaterialOfAFaceStyle().Object(3, L"AMaterial").Colour(0, 0, 0, 1).Colour(0, 0, 0, 1).Bytes(),
     {"Unexpected end of scene stream"}},
    {"TextureNameCountHuge",
     TextureOfAMaterial().Object(4, L"ATexture").Int32(0x7FFFFFFF).Bytes(),
     {"Invalid count in scene stream: 2147483647"}},
    {"TextureFileNameBeyondTheFile",
     TextureOfAMaterial().Object(4, L"ATexture").Int32(0).Int32(50).Int32(0).Bytes(),
     {"Invalid count in scene stream: 50"}},
    {"TextureMaskFlagTwo",
     TextureOfAMaterial().Object(4, L"ATexture").Int32(0).Int32(0).Byte(2).Int32(0).Bytes(),
     {"Invalid flag in scene stream"}},
    {"MaterialWhereATextureBelongs",
     TextureOfAMaterial().Object(4, L"AMaterial").Colour(0, 0, 0, 1).Bytes(),
     {"Failed to cast object: ATexture"}},
    {"GroupChildCountHuge",
     GroupNode().Int32(0x40000000).Bytes(),
     {"Invalid count in scene stream: 1073741824"}},
    {"GroupChildCountNegative",
     GroupNode().Int32(-1).Int32(0).Bytes(),
     {"Invalid count in scene stream: -1"}},
    {"StyleWhereAChildBelongs",
     GroupNode().Int32(1).Object(2, L"ALineStyle").Colour(0, 0, 1, 1).Float(1).Byte(0).Bytes(),
     {"Failed to cast object: ASceneNode"}},
    {"EntityOfAnUnknownClass",
     StreamBytes()
         .Header()
         .Object(1, L"AEntitySceneNode")
         .PlainNodePart()
         .Object(2, L"ANoSuchEntity")
         .Bytes(),
     {"Failed to create object ANoSuchEntity", "Failed to cast object: AEntity"}},
    {"TopologyFacesBeyondTheFile",
     StreamBytes()
         .Header()
         .Object(1, L"ATopoSceneNode")
         .PlainNodePart()
         .Object(2, L"AMeshListEntity")
         .BasePart()
         .Int32(2)
         .Int32(0)
         .Bytes(),
     {"Invalid count in scene stream: 2"}},
    {"ReferenceToAnAncestorBeingRead",
     GroupNode().Int32(1).Int32(1).Bytes(),
     {"Unexpected end of scene stream"}},
    // Numbers that are not finite.
    {"TransformNaN", GroupNodeWith(5, kNaN).Bytes(), {"Non-finite number in scene stream"}},
    {"TransformTranslationInfinite",
     GroupNodeWith(3, kInfinity).Bytes(),
     {"Non-finite number in scene stream"}},
    {"BoxMinimumInfinite", GroupNodeWith(16, -kInfinity).Bytes(), {"Non-finite number in scene stream"}},
    {"BoxMaximumNaN", GroupNodeWith(21, kNaN).Bytes(), {"Non-finite number in scene stream"}},
    {"MaterialShininessNaN",
     MaterialOfAFaceStyle()
         .Object(3, L"AMaterial")
         .Colour(0, 0, 0, 1)
         .Colour(0, 0, 0, 1)
         .Colour(0, 0, 0, 1)
         .Colour(0, 0, 0, 1)
         .Float(float(kNaN))
         .Int32(0)
         .Bytes(),
     {"Non-finite number in scene stream"}},
    {"MaterialShininessInfinite",
     MaterialOfAFaceStyle()
         .Object(3, L"AMaterial")
         .Colour(0, 0, 0, 1)
         .Colour(0, 0, 0, 1)
         .Colour(0, 0, 0, 1)
         .Colour(0, 0, 0, 1)
         .Float(float(kInfinity))
         .Int32(0)
         .Bytes(),
     {"Non-finite number in scene stream"}},
    {"LineStyleWidthInfinite",
     FaceSlot().Object(2, L"ALineStyle").Colour(0, 0, 1, 1).Float(float(kInfinity)).Byte(0).Bytes(),
     {"Non-finite number in scene stream"}},
    {"GroupNodesNestedBeyondTheCap",
     NestedGroupNodes(ASceneSerializeContext::MaxNesting + 1).Int32(0).Bytes(),
     {"Scene objects nested too deeply"}},
};
INSTANTIATE_TEST_SUITE_P(Table, UntrustedSceneNodeStreamForged, ::testing::ValuesIn(kForgedNodes),
                         CaseName());

// Pairs with the table row for MaxNesting + 1: together they fix the limit as inclusive, with the
// last depth that reads and the first that does not.
TEST(UntrustedSceneNodeStream, NestingUpToTheCapIsRead)
{
    bool failed = true;
    const std::shared_ptr<ASceneNode> read = ReadObject<ASceneNode>(
        NestedGroupNodes(ASceneSerializeContext::MaxNesting).Int32(0).Bytes(), &failed);
    EXPECT_FALSE(failed);
    int depth = 0;
    // Counts the groups by stepping to the first child. The innermost group was given an empty
    // reference, so the walk ends there whether that leaves no child or a null one: the cast of a
    // null pointer is null as well.
    for (auto group = std::dynamic_pointer_cast<AGroupSceneNode>(read); group;
         group = group->GetChildNodes().empty()
                     ? nullptr
                     : std::dynamic_pointer_cast<AGroupSceneNode>(group->GetChildNodes().front()))
        ++depth;
    EXPECT_EQ(depth, ASceneSerializeContext::MaxNesting);
}

// Every prefix of a good scene graph is a truncated file: one message, no node.
TEST(UntrustedSceneNodeStream, TruncatedAtEveryByteFailsWithOneMessage)
{
    const std::vector<char> good = WriteObject<ASceneNode>(SceneGraph());
    // The graph read back is made of new objects, so the two are compared by description and not
    // by address. The test stops if the whole stream does not read, since failing prefixes would
    // then prove nothing.
    ASSERT_EQ(DescribeNode(ReadObject<ASceneNode>(good)), DescribeNode(SceneGraph()));
    ExpectEveryTruncationFails<ASceneNode>(good, ReadDamagedNode);
}

// A flipped bit either still reads (a changed number, a dropped slot or child) or fails with a
// message and no node; what is read can be walked.
TEST(UntrustedSceneNodeStream, EveryFlippedBitReadsOrFailsCleanly)
{
    const int failures =
        CountFlippedBitFailures<ASceneNode>(WriteObject<ASceneNode>(SceneGraph()), ReadDamagedNode,
                                            [](const std::shared_ptr<ASceneNode>& node)
                                            {
                                                TreeWalker walker;
                                                node->Visit(&walker);
                                                // The walker looks at entities, not styles, so the
                                                // root's styles are gone over here. The descriptions
                                                // are dropped: what counts is that they can be built
                                                // from whatever was read.
                                                for (const auto& style : node->GetStyles())
                                                    DescribeStyle(style);
                                            });
    // Guards against an empty success: if no flip were rejected, the failure checks would never
    // have run. The exact number hangs on the layout of the graph, so it is not fixed here.
    EXPECT_GT(failures, 0);
}
