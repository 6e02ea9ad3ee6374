// ASceneSerializeContext: the scene file's header, its raw fields and strings, and the checks on
// what a read file announces.
#include <ZymVizData/ASceneSerializeContext.h>

#include "Utf16Text.h"

#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AFile.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

// Moves scene data between memory and a file, with the same Field calls serving both directions:
// m_bStoring decides whether a value is written or read. Begin has to come first, since it opens
// the file and handles the magic and version header, and End closes or aborts it. Fail sets a flag
// that lasts until the next Begin and turns later reads into no-ops, so a caller can run through a
// whole object and test the outcome once. Floating-point numbers, flags and buffers are checked in
// temporaries before they reach the caller.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the scene stream stores numbers as they lie in memory");

namespace ZymCore
{
namespace
{

// The largest piece handed to the file at once; a multiple of every element size.
const size_t kBlock = size_t(1) << 30;

} // namespace

// These lines give the class constants storage, which they need when one is bound to a reference
// or has its address taken.
const int32_t ASceneSerializeContext::Magic;
const int32_t ASceneSerializeContext::Version;
const int ASceneSerializeContext::MaxNesting;

ASceneSerializeContext::ASceneSerializeContext(const std::wstring& fileName, bool storing)
    : ASceneSerializeContext(std::unique_ptr<AFile>(new AFile()), storing)
{
    // Assigned in the body because a delegating constructor cannot initialise members in its own
    // list.
    m_FileName = fileName;
}

ASceneSerializeContext::ASceneSerializeContext(std::unique_ptr<AFile> file, bool storing)
    : m_bStoring(storing), m_pFile(std::move(file)), m_Magic(0), m_Version(0), m_Length(0), m_Position(0),
      m_bFailed(false), m_Depth(0)
{
}

ASceneSerializeContext::~ASceneSerializeContext() {}

bool ASceneSerializeContext::Begin()
{
    m_Collector.Begin();
    m_bFailed = false;
    m_Depth = 0;
    m_Position = 0;
    m_Length = 0;
    if (m_bStoring)
    {
        if (!m_pFile->Open(m_FileName, AFile::modeCreate | AFile::modeWrite))
        {
            m_bFailed = true;
            return false;
        }
        m_Magic = Magic;
        m_Version = Version;
        Write(&m_Magic, sizeof(m_Magic));
        Write(&m_Version, sizeof(m_Version));
        return true;
    }
    if (!m_pFile->Open(m_FileName, AFile::modeRead))
    {
        m_bFailed = true;
        return false;
    }
    m_Length = m_pFile->GetLength();
    int32_t header[2] = {0, 0};
    m_Position = m_pFile->Read(header, sizeof(header));
    m_Magic = header[0];
    m_Version = header[1];
    // A file of 6 bytes gives m_Position 6, less than the 8 of the header, and is refused whatever
    // its magic. The version is kept but not compared here.
    if (m_Position < sizeof(header) || m_Magic != Magic)
    {
        m_pFile->Close();
        m_bFailed = true;
        return false;
    }
    return true;
}

void ASceneSerializeContext::End()
{
    // Runs before the open check, so the collectors are released even when Begin could not open
    // the file.
    m_Collector.End();
    if (!m_pFile->IsOpen())
        return;
    // Only a failed store is aborted; a failed load has produced no output to discard and is
    // closed normally.
    if (m_bStoring && m_bFailed)
        m_pFile->Abort();
    else
        m_pFile->Close();
}

void ASceneSerializeContext::Fail(const std::string& message)
{
    // Only the first failure is reported, since later ones usually follow from it. An empty
    // message sets the flag without an assertion.
    if (m_bFailed)
        return;
    m_bFailed = true;
    if (!message.empty())
        AcAssert::Assert(false, message, __FILE__, __LINE__);
}

void ASceneSerializeContext::Write(const void* data, int count)
{
    if (count > 0)
        m_pFile->Write(data, static_cast<unsigned>(count));
}

void ASceneSerializeContext::Read(void* buffer, int count)
{
    if (count <= 0 || m_bFailed)
        return;
    const unsigned read = m_pFile->Read(buffer, static_cast<unsigned>(count));
    // Advances by the bytes delivered, not the bytes asked for, so a short read is counted
    // correctly.
    m_Position += read;
    if (read < static_cast<unsigned>(count))
        Fail("Unexpected end of scene stream");
}

void ASceneSerializeContext::WriteBlock(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // Write takes an int, so pieces of at most 1 GiB keep the cast in range: 2.5 GiB goes out as
    // 1, 1 and 0.5 GiB.
    for (size_t done = 0; done < size; done += kBlock)
        Write(bytes + done, static_cast<int>(std::min(kBlock, size - done)));
}

bool ASceneSerializeContext::ReadBlock(void* buffer, size_t size)
{
    char* bytes = static_cast<char*>(buffer);
    for (size_t done = 0; done < size && !m_bFailed; done += kBlock)
        Read(bytes + done, static_cast<int>(std::min(kBlock, size - done)));
    return !m_bFailed;
}

void ASceneSerializeContext::Write(const std::wstring& text)
{
    const std::vector<uint16_t> units = EncodeUtf16(text);
    const int32_t count = WriteCount(units.size());
    // Sized by the returned count, not by units.size(): after an overflow the count is 0 and no
    // text follows it.
    WriteBlock(units.data(), size_t(count) * sizeof(uint16_t));
}

void ASceneSerializeContext::Read(std::wstring& text)
{
    const int32_t count = ReadCount(sizeof(uint16_t));
    if (count <= 0)
        return;
    std::vector<uint16_t> units(static_cast<size_t>(count));
    // The text is assigned only once the whole block has arrived, so a truncated stream leaves it
    // as it was.
    if (ReadBlock(units.data(), units.size() * sizeof(uint16_t)))
        text = DecodeUtf16(units.data(), units.size());
}

int32_t ASceneSerializeContext::WriteCount(size_t count)
{
    int32_t written = 0;
    if (count > size_t(std::numeric_limits<int32_t>::max()))
        Fail("Too many items for a scene stream");
    else
        written = static_cast<int32_t>(count);
    Write(&written, sizeof(written));
    return written;
}

int32_t ASceneSerializeContext::ReadCount(int minBytesEach)
{
    int32_t count = 0;
    Read(&count, sizeof(count));
    // Tested before callers allocate: 1000 elements of 4 bytes need 4000 bytes left in the file.
    // The 64-bit product cannot wrap, even for the largest count times 4. With minBytesEach 0 only
    // the sign is checked.
    if (count < 0 || uint64_t(count) * uint64_t(std::max(minBytesEach, 0)) > BytesLeft())
    {
        Fail("Invalid count in scene stream: " + std::to_string(count));
        return 0;
    }
    return count;
}

bool ASceneSerializeContext::EnterObject()
{
    // A refused entry fails the stream and leaves the depth unchanged; only a true result adds a
    // level.
    if (m_Depth >= MaxNesting)
    {
        Fail("Scene objects nested too deeply");
        return false;
    }
    ++m_Depth;
    return true;
}

void ASceneSerializeContext::ReportUnreadItem()
{
    // Unlike Fail, this leaves m_bFailed alone, so reading can go on after the item.
    AcAssert::Assert(false, "Failed to read item!", __FILE__, __LINE__);
}

template <class T> void ASceneSerializeContext::Raw(T& value)
{
    if (m_bStoring)
        Write(&value, sizeof(T));
    else
        Read(&value, sizeof(T));
}

void ASceneSerializeContext::Field(int32_t& value)
{
    // Every 32-bit pattern is a valid integer, so the value needs no check after reading, unlike
    // floating-point numbers and flags.
    Raw(value);
}

template <class T> void ASceneSerializeContext::Number(T& value)
{
    if (m_bStoring)
    {
        Write(&value, sizeof(T));
        return;
    }
    // Read into a local so that a NaN, an infinity or a short read leaves the caller's number
    // untouched.
    T read = value;
    Read(&read, sizeof(T));
    if (m_bFailed)
        return;
    if (!std::isfinite(read))
        Fail("Non-finite number in scene stream");
    else
        value = read;
}

void ASceneSerializeContext::Field(float& value)
{
    Number(value);
}

void ASceneSerializeContext::Field(double& value)
{
    Number(value);
}

void ASceneSerializeContext::Field(bool& value)
{
    // A flag travels as one byte, 0 or 1. Reading goes through an integer because a bool holding
    // any other bit pattern would be undefined behaviour.
    uint8_t byte = value ? 1 : 0;
    Raw(byte);
    if (m_bStoring || m_bFailed)
        return;
    if (byte > 1)
        Fail("Invalid flag in scene stream");
    else
        value = byte != 0;
}

void ASceneSerializeContext::Field(AMath::Vector3& value)
{
    Field(value.x);
    Field(value.y);
    Field(value.z);
}

void ASceneSerializeContext::Field(AMath::ColourValue& value)
{
    Field(value.r);
    Field(value.g);
    Field(value.b);
    Field(value.a);
}

void ASceneSerializeContext::Field(AMath::Matrix4& value)
{
    // The elements go through a copy, so a failure halfway does not leave the caller a matrix of
    // mixed old and new elements.
    AMath::Matrix4 matrix = value;
    for (auto& row : matrix.m)
        for (double& element : row)
            Field(element);
    if (!m_bStoring && !m_bFailed)
        value = matrix;
}

void ASceneSerializeContext::Field(AMath::AxisAlignedBox& box)
{
    AMath::Vector3 minimum = box.getMinimum();
    AMath::Vector3 maximum = box.getMaximum();
    Field(minimum);
    Field(maximum);
    // The box is set only when both corners were read, so it never pairs a new minimum with an old
    // maximum.
    if (!m_bStoring && !m_bFailed)
        box.setExtents(minimum, maximum);
}

template <class T> void ASceneSerializeContext::Buffer(std::vector<T>& buffer)
{
    static_assert(sizeof(T) == 4, "scene buffers hold 32-bit elements");
    if (m_bStoring)
    {
        const int32_t count = WriteCount(buffer.size());
        WriteBlock(buffer.data(), size_t(count) * sizeof(T));
        return;
    }
    const int32_t count = ReadCount(sizeof(T));
    if (count <= 0)
        return;
    std::vector<T> read(static_cast<size_t>(count));
    if (!ReadBlock(read.data(), read.size() * sizeof(T)))
        return;
    // For unsigned int the first operand is false and the scan is skipped; only float buffers are
    // searched for NaN and infinity.
    if (std::is_floating_point<T>::value &&
        !std::all_of(read.begin(), read.end(), [](T element) { return std::isfinite(double(element)); }))
    {
        Fail("Non-finite number in scene stream");
        return;
    }
    // Swapped in after the last check, so a rejected buffer leaves the caller's contents alone.
    buffer.swap(read);
}

void ASceneSerializeContext::Field(std::vector<float>& buffer)
{
    Buffer(buffer);
}

void ASceneSerializeContext::Field(std::vector<unsigned int>& buffer)
{
    Buffer(buffer);
}

} // namespace ZymCore
