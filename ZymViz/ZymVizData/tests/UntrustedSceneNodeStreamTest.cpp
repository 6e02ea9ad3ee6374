// Scene node streams from outside: forged, truncated and damaged node, style, material and texture
// records fail cleanly with a neutral result.
#include "VizDataTestUtil.h"

#include <ZymTestSupport/CaseName.h>
#include <ZymVizData/ASceneNodeVisitor.h>
#include <ZymVizData/ASelectedNode.h>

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
    std::set<const ASceneNode*> m_Seen;
};

struct Reading
{
    std::shared_ptr<ASceneNode> node;
    ReadOutcome outcome;
};

// Reads one scene node reference, then checks that a failed stream reads nothing more.
Reading ReadDamagedNode(const std::vector<char>& bytes)
{
    Reading reading;
    reading.outcome = ReadScene(bytes,
                                [&](ASceneSerializeContext& s)
                                {
                                    s.Collector().ReadBasePtr<ASceneNode>(s, reading.node);
                                    if (!s.HasFailed())
                                        return;
                                    std::shared_ptr<ANodeStyle> style;
                                    s.Collector().ReadBasePtr<ANodeStyle>(s, style);
                                    std::shared_ptr<ASceneNode> next;
                                    s.Collector().ReadBasePtr<ASceneNode>(s, next);
                                    EXPECT_EQ(style, nullptr);
                                    EXPECT_EQ(next, nullptr);
                                    EXPECT_EQ(s.ReadCount(1), 0);
                                });
    return reading;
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

StreamBytes NestedGroupNodes(int depth)
{
    StreamBytes bytes;
    bytes.Header();
    for (int key = 1; key <= depth; ++key)
        bytes.Object(key, L"AGroupSceneNode").PlainNodePart().Int32(1);
    return bytes;
}

} // namespace

struct ForgedNodeCase
{
    std::string name;
    std::vector<char> bytes;
    std::vector<std::string> messages;
};

class UntrustedSceneNodeStreamForged : public ::testing::TestWithParam<ForgedNodeCase>
{
};

// Each forged stream fails with exactly its messages, gives no node, and reads nothing afterwards.
TEST_P(UntrustedSceneNodeStreamForged, FailsWithItsMessagesAndNoNode)
{
    const ForgedNodeCase& c = GetParam();
    LogCapture log;
    const Reading reading = ReadDamagedNode(c.bytes);
    EXPECT_TRUE(reading.outcome.begun);
    EXPECT_TRUE(reading.outcome.failed);
    EXPECT_EQ(reading.node, nullptr);
    EXPECT_TRUE(LoggedExactly(log, c.messages, LOG_CRITICAL));
}

const ForgedNodeCase kForgedNodes[] = {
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
    {"GroupNodesNestedBeyondTheCap",
     NestedGroupNodes(ASceneSerializeContext::MaxNesting + 1).Int32(0).Bytes(),
     {"Scene objects nested too deeply"}},
};
INSTANTIATE_TEST_SUITE_P(Table, UntrustedSceneNodeStreamForged, ::testing::ValuesIn(kForgedNodes),
                         CaseName());

TEST(UntrustedSceneNodeStream, NestingUpToTheCapIsRead)
{
    bool failed = true;
    const std::shared_ptr<ASceneNode> read = ReadObject<ASceneNode>(
        NestedGroupNodes(ASceneSerializeContext::MaxNesting).Int32(0).Bytes(), &failed);
    EXPECT_FALSE(failed);
    int depth = 0;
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
    ASSERT_EQ(DescribeNode(ReadObject<ASceneNode>(good)), DescribeNode(SceneGraph()));
    for (size_t size = 8; size < good.size(); ++size)
    {
        SCOPED_TRACE("truncated to " + std::to_string(size));
        LogCapture log;
        const Reading reading = ReadDamagedNode(std::vector<char>(good.begin(), good.begin() + size));
        EXPECT_EQ(reading.node, nullptr);
        EXPECT_TRUE(reading.outcome.failed);
        ASSERT_EQ(log.Messages().size(), 1u);
        const std::string& message = log.Messages()[0];
        EXPECT_TRUE(message == "Unexpected end of scene stream" ||
                    message.rfind("Invalid count in scene stream: ", 0) == 0)
            << message;
    }
}

// A flipped bit either still reads (a changed number, a dropped slot or child) or fails with a
// message and no node; what is read can be walked.
TEST(UntrustedSceneNodeStream, EveryFlippedBitReadsOrFailsCleanly)
{
    const std::vector<char> good = WriteObject<ASceneNode>(SceneGraph());
    int failures = 0;
    for (size_t bit = 64; bit < good.size() * 8; ++bit)
    {
        SCOPED_TRACE("bit " + std::to_string(bit));
        std::vector<char> bytes = good;
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        LogCapture log;
        const Reading reading = ReadDamagedNode(bytes);
        ASSERT_TRUE(reading.outcome.begun);
        if (reading.outcome.failed)
        {
            ++failures;
            EXPECT_EQ(reading.node, nullptr);
            EXPECT_FALSE(log.Messages().empty());
            continue;
        }
        if (!reading.node)
            continue;
        TreeWalker walker;
        reading.node->Visit(&walker);
        for (const auto& style : reading.node->GetStyles())
            DescribeStyle(style);
    }
    EXPECT_GT(failures, 0);
}
