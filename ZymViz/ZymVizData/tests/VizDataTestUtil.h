// Shared helpers of the scene data tests: writing and reading scene streams, forged stream bytes,
// entity fixtures, a recording visitor and a text description of entity trees.
#pragma once

#include <AMath/Vector2.h>
#include <ZymCoreStr/AMemFile.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizData/AEdgeEntity.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntityVisitor.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AMeshEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/APolygonEntity.h>
#include <ZymVizData/APolygonListEntity.h>
#include <ZymVizData/ASceneSerializeContext.h>
#include <ZymVizData/ASubVertex.h>
#include <ZymVizData/ATextListEntity.h>
#include <ZymVizData/ATopoEntity.h>
#include <ZymVizData/TScenePtrCollector.h>

#include <gtest/gtest.h>

#include <cstdint>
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

// The two points are no farther apart than the tolerance along any axis.
::testing::AssertionResult VectorNear(const AMath::Vector3& actual, const AMath::Vector3& expected,
                                      double tolerance = 1e-9);
::testing::AssertionResult VectorNear(const AMath::Vector2& actual, const AMath::Vector2& expected,
                                      double tolerance = 1e-9);

} // namespace ZymTest
