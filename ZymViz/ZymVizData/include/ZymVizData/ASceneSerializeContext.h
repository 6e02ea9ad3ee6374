// ASceneSerializeContext: the binary scene stream, its header, raw fields, strings and shared references.
#pragma once

#include <AMath/AxisAlignedBox.h>
#include <AMath/ColourValue.h>
#include <AMath/Matrix4.h>
#include <AMath/Vector3.h>
#include <ZymCoreData/Serialize/ASerializeContext.h>
#include <ZymVizData/ASceneSerializeCollector.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

class AFile;

// A stream is one file, written or read front to back: Begin(), then the objects' Serialize in the
// same order in both directions, then End(). Numbers are little-endian and written back to back; a
// string is an int32 count of UTF-16 code units and then the units.
//
// Reading treats the file as untrusted. Counts and lengths are checked against the bytes left before
// anything is allocated, and nesting is capped. The first fault (a short read, an impossible count,
// an object that cannot be made, a flag that is neither 0 nor 1, a number that is not finite in a
// field or a float buffer, nesting beyond MaxNesting) is asserted once and fails the stream: from
// then on every read reads nothing, so counts and keys come back 0, and a reference whose object
// was cut short comes back empty. A storing stream fails on a cyclic reference or on nesting
// beyond MaxNesting; End() then abandons the file and leaves a previous file of that name as it
// was.
class ASceneSerializeContext : public ASerializeContext
{
public:
    static const int32_t Magic = 2011;
    static const int32_t Version = 3;
    // Objects nested deeper than this (a group in a group in ...) fail the stream.
    static const int MaxNesting = 512;

    ASceneSerializeContext(const std::wstring& fileName, bool storing);
    // Runs over a file object the caller made (a memory file, say); Begin() opens it with an empty name.
    ASceneSerializeContext(std::unique_ptr<AFile> file, bool storing);
    ~ASceneSerializeContext() override;
    ASceneSerializeContext(const ASceneSerializeContext&) = delete;
    ASceneSerializeContext& operator=(const ASceneSerializeContext&) = delete;

    // Writes the count of UTF-16 code units, then the units.
    virtual void Write(const std::wstring& text);
    virtual void Write(const void* data, int count);
    // Reads a count and that many UTF-16 code units; a count of 0 leaves the text as it was.
    virtual void Read(std::wstring& text);
    // Reads up to count bytes; a short read fails the stream and leaves the rest of the buffer.
    virtual void Read(void* buffer, int count);

    // Opens the file and writes or reads the 8-byte header; false when the file cannot be opened or
    // does not start with the magic number (the version is not compared).
    bool Begin();
    // Drops the collectors and closes the file.
    void End();

    bool IsStoring() const { return m_bStoring; }
    ASceneSerializeCollector& Collector() { return m_Collector; }
    void WriteBuffer(const void* data, int count) { Write(data, count); }
    void ReadBuffer(void* buffer, int count) { Read(buffer, count); }

    bool HasFailed() const { return m_bFailed; }
    // Fails the stream; only the first failure is asserted, and an empty message (for a fault the
    // caller has reported already) is not.
    void Fail(const std::string& message);

    // Writes the number of items that follow; a number beyond the int32 range fails the stream and
    // is written as 0. Gives the number written.
    int32_t WriteCount(size_t count);
    // Reads the number of items that follow, each taking at least minBytesEach bytes; a negative
    // number or one the bytes left cannot hold fails the stream and gives 0.
    int32_t ReadCount(int minBytesEach);

    // Brackets the own data of one object met through a reference; false (and the stream failed)
    // beyond MaxNesting.
    bool EnterObject();
    void LeaveObject() { --m_Depth; }

    // Each member of a scene class is listed once in its Serialize: Field writes it when the stream
    // stores and reads it otherwise.
    void Field(int32_t& value);
    void Field(float& value);
    void Field(double& value);
    // One byte, 0 or 1.
    void Field(bool& value);
    // x, y and z as three float64.
    void Field(AMath::Vector3& value);
    // Red, green, blue and alpha as four float32.
    void Field(AMath::ColourValue& value);
    // The 16 float64 in the matrix's own storage order (row by row).
    void Field(AMath::Matrix4& value);
    // The minimum and maximum corners, whatever the box's extent; read back as a finite box.
    void Field(AMath::AxisAlignedBox& box);
    void Field(std::wstring& text) { m_bStoring ? Write(text) : Read(text); }
    // An int32 element count, then the elements; a count of 0 leaves the buffer as it was.
    void Field(std::vector<float>& buffer);
    void Field(std::vector<unsigned int>& buffer);

    // A shared object of the family Family held as a D: on reading, the pointer becomes the object
    // read when it is a D and empty otherwise. Needs <ZymVizData/TScenePtrCollector.h>.
    template <class Family, class D> void Reference(std::shared_ptr<D>& pointer)
    {
        if (m_bStoring)
            m_Collector.WritePtr<Family>(*this, std::shared_ptr<Family>(pointer));
        else
            m_Collector.ReadPtr<Family>(*this, pointer);
    }

    // An int32 count, then each item as a reference of the family Family. On reading, an item that
    // comes back empty or of another class than D is asserted "Failed to read item!" and left out;
    // the others are appended to the list, which is not emptied first.
    template <class Family, class D> void ReferenceList(std::list<std::shared_ptr<D>>& items)
    {
        if (m_bStoring)
            WriteReferenceList<Family>(items);
        else
            ReadReferenceList<Family>(items);
    }

    template <class Family, class D> void WriteReferenceList(const std::list<std::shared_ptr<D>>& items)
    {
        int32_t left = WriteCount(items.size());
        for (auto it = items.begin(); left > 0; ++it, --left)
            m_Collector.WritePtr<Family>(*this, std::shared_ptr<Family>(*it));
    }

    template <class Family, class D> void ReadReferenceList(std::list<std::shared_ptr<D>>& items)
    {
        const int32_t count = ReadCount(4);
        for (int32_t i = 0; i < count && !m_bFailed; ++i)
        {
            std::shared_ptr<D> item;
            m_Collector.ReadPtr<Family>(*this, item);
            if (item)
                items.push_back(item);
            else if (!m_bFailed)
                ReportUnreadItem();
        }
    }

private:
    template <class T> void Raw(T& value);
    // A float or double field; a non-finite one read fails the stream and leaves the field.
    template <class T> void Number(T& value);
    template <class T> void Buffer(std::vector<T>& buffer);
    void WriteBlock(const void* data, size_t size);
    bool ReadBlock(void* buffer, size_t size);
    uint64_t BytesLeft() const { return m_Length > m_Position ? m_Length - m_Position : 0; }
    static void ReportUnreadItem();

    ASceneSerializeCollector m_Collector;
    bool m_bStoring;
    std::wstring m_FileName;
    std::unique_ptr<AFile> m_pFile;
    int32_t m_Magic;
    int32_t m_Version;
    uint64_t m_Length;
    uint64_t m_Position;
    bool m_bFailed;
    int m_Depth;
};

} // namespace ZymCore
