// Shared helpers of the scene data tests: writing and reading scene streams, forged stream bytes,
// entity fixtures, a recording visitor and text descriptions of entity and scene node trees.
#pragma once

#include <AMath/Vector2.h>
#include <ZymCoreStr/AMemFile.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizData/AEdgeEntity.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AEntityVisitor.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AMeshEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/APolygonEntity.h>
#include <ZymVizData/APolygonListEntity.h>
#include <ZymVizData/AScenePtrCollectorFactory.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/ASubVertex.h>
#include <ZymVizData/ATextListEntity.h>
#include <ZymVizData/ATopoEntity.h>
#include <ZymVizData/ATopoSceneNode.h>
#include <ZymVizData/TScenePtrCollector.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ZymTest
{

using namespace ZymCore;

typedef std::function<void(ASceneSerializeContext&)> SceneBody;

// Takes the collectors of the named families out of the collector factory while it lives.
class WithoutCollectors
{
public:
    explicit WithoutCollectors(std::initializer_list<std::wstring> names)
        : m_Saved(TSingleton<AScenePtrCollectorFactory>::Instance())
    {
        for (const std::wstring& name : names)
            TSingleton<AScenePtrCollectorFactory>::Instance().UnRegisterObject(name);
    }
    ~WithoutCollectors() { TSingleton<AScenePtrCollectorFactory>::Instance() = m_Saved; }
    WithoutCollectors(const WithoutCollectors&) = delete;
    WithoutCollectors& operator=(const WithoutCollectors&) = delete;

private:
    AScenePtrCollectorFactory m_Saved;
};

// The bytes of a scene file written through a real file: Begin, the body, End.
inline std::vector<char> WriteScene(const SceneBody& body)
{
    const TempFolder folder;
    const std::string path = folder.File("scene.bin");
    ASceneSerializeContext context(AStringUtil::Utf82W(path), true);
    EXPECT_TRUE(context.Begin());
    body(context);
    context.End();
    return ReadFileBytes(path);
}

struct ReadOutcome
{
    bool begun;
    bool failed;
};

// Reads the bytes as a scene stream from memory: Begin, the body when Begin succeeded, End.
inline ReadOutcome ReadScene(const std::vector<char>& bytes, const SceneBody& body)
{
    ASceneSerializeContext context(std::unique_ptr<AFile>(new AMemFile(bytes)), false);
    ReadOutcome outcome{context.Begin(), false};
    if (outcome.begun)
        body(context);
    outcome.failed = context.HasFailed();
    context.End();
    return outcome;
}

// One entity written through the "AEntity" collector.
inline std::vector<char> WriteEntity(const std::shared_ptr<AEntity>& entity)
{
    return WriteScene([&](ASceneSerializeContext& c) { c.Collector().WritePtr<AEntity>(c, entity); });
}

inline std::shared_ptr<AEntity> ReadEntity(const std::vector<char>& bytes, bool* failed = nullptr)
{
    std::shared_ptr<AEntity> entity;
    const ReadOutcome outcome =
        ReadScene(bytes, [&](ASceneSerializeContext& c) { c.Collector().ReadBasePtr<AEntity>(c, entity); });
    EXPECT_TRUE(outcome.begun);
    if (failed)
        *failed = outcome.failed;
    return entity;
}

// One object written through the collector of its family T, and read back.
template <class T> std::vector<char> WriteObject(const std::shared_ptr<T>& object)
{
    return WriteScene([&](ASceneSerializeContext& c) { c.Collector().WritePtr<T>(c, object); });
}

template <class T> std::shared_ptr<T> ReadObject(const std::vector<char>& bytes, bool* failed = nullptr)
{
    std::shared_ptr<T> object;
    const ReadOutcome outcome =
        ReadScene(bytes, [&](ASceneSerializeContext& c) { c.Collector().ReadBasePtr<T>(c, object); });
    EXPECT_TRUE(outcome.begun);
    if (failed)
        *failed = outcome.failed;
    return object;
}

// What one read of a damaged stream gave: the object of family T, and how the stream ended.
template <class T> struct DamagedReading
{
    std::shared_ptr<T> object;
    ReadOutcome outcome;
};

// Reads one reference of family T; when that fails, runs afterFailure, which checks that the failed
// stream reads nothing more.
template <class T>
DamagedReading<T> ReadDamagedObject(const std::vector<char>& bytes, const SceneBody& afterFailure)
{
    DamagedReading<T> reading;
    reading.outcome = ReadScene(bytes,
                                [&](ASceneSerializeContext& s)
                                {
                                    s.Collector().ReadBasePtr<T>(s, reading.object);
                                    if (s.HasFailed())
                                        afterFailure(s);
                                });
    return reading;
}

// A forged stream and exactly the messages reading it logs.
struct ForgedStreamCase
{
    std::string name;
    std::vector<char> bytes;
    std::vector<std::string> messages;
};

// A forged stream begins, fails with exactly its messages and gives no object.
template <class T>
void ExpectForgedFails(const std::function<DamagedReading<T>(const std::vector<char>&)>& read,
                       const ForgedStreamCase& c)
{
    LogCapture log;
    const DamagedReading<T> reading = read(c.bytes);
    EXPECT_TRUE(reading.outcome.begun);
    EXPECT_TRUE(reading.outcome.failed);
    EXPECT_EQ(reading.object, nullptr);
    EXPECT_TRUE(LoggedExactly(log, c.messages, LOG_CRITICAL));
}

// Every prefix of a good stream is a truncated file: a prefix shorter than the header is not begun
// and logs nothing; a longer one fails with one message and gives no object.
template <class T>
void ExpectEveryTruncationFails(const std::vector<char>& good,
                                const std::function<DamagedReading<T>(const std::vector<char>&)>& read)
{
    for (size_t size = 0; size < good.size(); ++size)
    {
        SCOPED_TRACE("truncated to " + std::to_string(size));
        LogCapture log;
        const DamagedReading<T> reading = read(std::vector<char>(good.begin(), good.begin() + size));
        EXPECT_EQ(reading.object, nullptr);
        if (size < 8)
        {
            EXPECT_FALSE(reading.outcome.begun);
            EXPECT_TRUE(LoggedExactly(log, {}));
            continue;
        }
        EXPECT_TRUE(reading.outcome.failed);
        ASSERT_EQ(log.Messages().size(), 1u);
        const std::string& message = log.Messages()[0];
        EXPECT_TRUE(message == "Unexpected end of scene stream" ||
                    message.rfind("Invalid count in scene stream: ", 0) == 0)
            << message;
    }
}

// Flips each bit after the header of a good stream in turn: each read either fails with a message
// and no object, or gives an object (or none) that use can take; returns how many reads failed.
template <class T>
int CountFlippedBitFailures(const std::vector<char>& good,
                            const std::function<DamagedReading<T>(const std::vector<char>&)>& read,
                            const std::function<void(const std::shared_ptr<T>&)>& use)
{
    int failures = 0;
    for (size_t bit = 64; bit < good.size() * 8; ++bit)
    {
        SCOPED_TRACE("bit " + std::to_string(bit));
        std::vector<char> bytes = good;
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        LogCapture log;
        const DamagedReading<T> reading = read(bytes);
        EXPECT_TRUE(reading.outcome.begun);
        if (!reading.outcome.begun)
            return failures;
        if (reading.outcome.failed)
        {
            ++failures;
            EXPECT_EQ(reading.object, nullptr);
            EXPECT_FALSE(log.Messages().empty());
            continue;
        }
        if (reading.object)
            use(reading.object);
    }
    return failures;
}

// The bytes of an object's own data in a stream that holds that one object: what follows the
// header, its key and its class name.
inline std::vector<char> OwnData(const std::vector<char>& bytes, const std::wstring& className)
{
    const size_t start = 8 + 4 + 4 + 2 * className.size();
    return std::vector<char>(bytes.begin() + std::min(start, bytes.size()), bytes.end());
}

inline int32_t Int32At(const std::vector<char>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, &bytes.at(offset), sizeof(value));
    return value;
}

inline void PutInt32(std::vector<char>& bytes, size_t offset, int32_t value)
{
    std::memcpy(&bytes.at(offset), &value, sizeof(value));
}

// The offset of the stream string (count and UTF-16 units) of the text; npos when absent.
size_t FindStreamText(const std::vector<char>& bytes, const std::wstring& text);

// Builds scene stream bytes by hand, for forged and damaged files.
class StreamBytes
{
public:
    StreamBytes& Header(int32_t magic = 2011, int32_t version = 3) { return Int32(magic).Int32(version); }
    StreamBytes& Int32(int32_t value) { return Raw(&value, sizeof(value)); }
    StreamBytes& Double(double value) { return Raw(&value, sizeof(value)); }
    StreamBytes& Float(float value) { return Raw(&value, sizeof(value)); }
    StreamBytes& Byte(uint8_t value) { return Raw(&value, sizeof(value)); }
    StreamBytes& Text(const std::wstring& text);
    // A key and a class name: the opening of an object met for the first time.
    StreamBytes& Object(int32_t key, const std::wstring& className) { return Int32(key).Text(className); }
    // The entity or sub-entity base part: a tag and a zero box.
    StreamBytes& BasePart(int32_t tag = -1)
    {
        Int32(tag);
        for (int i = 0; i < 6; ++i)
            Double(0.0);
        return *this;
    }
    StreamBytes& Raw(const void* data, size_t size)
    {
        const char* p = static_cast<const char*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + size);
        return *this;
    }
    // The scene node fields before the style slots: id, visible flag, an identity transform and a
    // zero box.
    StreamBytes& NodeFields(int32_t id = -1, uint8_t visible = 1)
    {
        Int32(id).Byte(visible);
        for (int i = 0; i < 16; ++i)
            Double(i % 5 == 0 ? 1.0 : 0.0);
        for (int i = 0; i < 6; ++i)
            Double(0.0);
        return *this;
    }
    // The node fields, then the style vector record's count and its "vector" string (the slot
    // references are the caller's).
    StreamBytes& NodePart(int32_t id = -1, uint8_t visible = 1, int32_t styleCount = 4)
    {
        return NodeFields(id, visible).Int32(styleCount).Text(L"vector");
    }
    // A node base part with four empty style slots.
    StreamBytes& PlainNodePart(int32_t id = -1) { return NodePart(id).Int32(0).Int32(0).Int32(0).Int32(0); }
    StreamBytes& Colour(float r, float g, float b, float a) { return Float(r).Float(g).Float(b).Float(a); }
    const std::vector<char>& Bytes() const { return m_Bytes; }

private:
    std::vector<char> m_Bytes;
};

inline AMath::AxisAlignedBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return AMath::AxisAlignedBox(AMath::Vector3(x0, y0, z0), AMath::Vector3(x1, y1, z1));
}

// Sub-entity fixtures: the tag, and a unit box moved along x by the tag.
std::shared_ptr<ASubMesh> Mesh(int tag, bool normalsAndTexCoords = true);
std::shared_ptr<ASubPolygon> Polygon(int tag);
std::shared_ptr<ASubEdge> Edge(int tag);
std::shared_ptr<ASubText> Text(int tag, const std::wstring& text = L"label");
std::shared_ptr<ASubVertex> Vertex(int tag);

AMath::Matrix4 Translation(double x, double y, double z);

// A scene of every node kind: shared styles, a shared material and texture, a node in two groups,
// a topology node whose lists share a mesh with an entity, an unnamed style slot in use, a hidden
// node and a node without entity.
std::shared_ptr<AGroupSceneNode> SceneGraph();

// Records each sub-entity handed to it as a kind letter and its tag ("M0", "P1", "E2", "T3", "V4");
// answers false at the call numbered stopAt (from 1), true otherwise.
class RecordingVisitor : public AEntityVisitor
{
public:
    RecordingVisitor() : m_StopAt(0) {}
    explicit RecordingVisitor(unsigned int filter, int stopAt = 0) : m_StopAt(stopAt) { SetFilter(filter); }

    bool OnVisit(const std::shared_ptr<ASubText>& text) override { return Record("T", *text); }
    bool OnVisit(const std::shared_ptr<ASubVertex>& vertex) override { return Record("V", *vertex); }
    bool OnVisit(const std::shared_ptr<ASubEdge>& edge) override { return Record("E", *edge); }
    bool OnVisit(const std::shared_ptr<ASubPolygon>& polygon) override { return Record("P", *polygon); }
    bool OnVisit(const std::shared_ptr<ASubMesh>& mesh) override { return Record("M", *mesh); }

    const std::vector<std::string>& Calls() const { return m_Calls; }

private:
    bool Record(const char* kind, const ASubEntity& item)
    {
        m_Calls.push_back(kind + std::to_string(item.GetTag()));
        return static_cast<int>(m_Calls.size()) != m_StopAt;
    }

    int m_StopAt;
    std::vector<std::string> m_Calls;
};

// Every field of an entity tree as text, one line per object, children indented: class name, tag,
// box, buffers, texts and the identity of shared objects (the first object met is #1 ...).
std::string Describe(const std::shared_ptr<AEntity>& entity);
std::string Describe(const std::shared_ptr<ASubEntity>& item);
std::string DescribeBox(const AMath::AxisAlignedBox& box);
// Every field of a scene node tree as text in the same manner: ids, flags, transforms, boxes, style
// slots with their materials and textures, entities, children, and which objects are shared.
std::string DescribeNode(const std::shared_ptr<ASceneNode>& node);
std::string DescribeStyle(const std::shared_ptr<ANodeStyle>& style);
std::string DescribeMaterial(const std::shared_ptr<AMaterial>& material);

// The two points are no farther apart than the tolerance along any axis.
::testing::AssertionResult VectorNear(const AMath::Vector3& actual, const AMath::Vector3& expected,
                                      double tolerance = 1e-9);
::testing::AssertionResult VectorNear(const AMath::Vector2& actual, const AMath::Vector2& expected,
                                      double tolerance = 1e-9);

} // namespace ZymTest
