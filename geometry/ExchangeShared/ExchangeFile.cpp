// ExchangeFile: checked input files, in-memory scratch files, whole-file commits and the reports of
// the exchange services.
#include "ExchangeFile.h"
#include "FailureText.h"

#include <ZymGeomCore/ATopoShapeImpl.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AWriteFailure.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileException.h>
#include <ZymCoreStr/AStringUtil.h>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <new>

namespace ZymCore
{
namespace Exchange
{

namespace
{

// Descriptor 7 gives "/proc/self/fd/7". This lets code that accepts only file names open a memory
// file, which has no name of its own. The path works only while the descriptor stays open.
std::string DescriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

// "/a/part.stp" gives "part.stp". A path without a slash is returned whole, and one that ends in a
// slash gives an empty text.
std::string HeaderFileName(const std::wstring& path)
{
    const std::wstring::size_type slash = path.rfind(L'/');
    return AStringUtil::W2Utf8(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

InputFile::~InputFile()
{
    // After TakeIntoMemory this is the memory copy; the descriptor of the original was closed
    // there.
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool InputFile::Open(const std::wstring& path, std::string& reason)
{
    // O_NONBLOCK: opening a FIFO must not wait for its writer; it is refused below like any
    // other file that is not regular.
    m_Fd = ::open(AStringUtil::W2Utf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_Fd < 0)
    {
        reason = errno == ENOENT ? "no such file" : "cannot open it";
        return false;
    }
    struct stat st;
    // The check is made on the open descriptor and not on the path, so the file examined is the
    // one read later even if the path is replaced in between.
    if (::fstat(m_Fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        reason = "not a regular file";
        return false;
    }
    // The size is signed, so it is clamped at 0 before the cast; a negative value would otherwise
    // turn into a huge one.
    m_Size = static_cast<uint64_t>(std::max<off_t>(st.st_size, 0));
    if (m_Size > kFileCap)
    {
        reason = "larger than 512 MiB";
        return false;
    }
    if (m_Size == 0)
    {
        reason = "the file is empty";
        return false;
    }
    return true;
}

// Swaps the opened file for a private copy, so that later changes on disk cannot reach the
// translator. The members change only once the whole copy is made; on failure m_Fd still refers to
// the original.
bool InputFile::TakeIntoMemory(std::string& reason)
{
    const int copy = ::memfd_create("zym-exchange-input", MFD_CLOEXEC);
    if (copy < 0)
    {
        reason = "no memory for it";
        return false;
    }
    std::vector<char> chunk(1 << 20);
    uint64_t copied = 0;
    for (;;)
    {
        const ssize_t n = ::pread(m_Fd, chunk.data(), chunk.size(), static_cast<off_t>(copied));
        if (n < 0 && errno == EINTR)
            continue;
        // The end is found by reading, not from m_Size, so a file that shrank or grew since Open
        // is copied at its actual length.
        if (n == 0)
            break;
        // A file that grew past the cap since it was opened is refused all the same.
        if (n < 0 || copied + static_cast<uint64_t>(n) > kFileCap)
        {
            ::close(copy);
            reason = n < 0 ? "cannot read it" : "larger than 512 MiB";
            return false;
        }
        // A write may take less than it was given: if 600 of 1000 bytes go through, the next pass
        // writes the other 400 from offset 600.
        for (ssize_t done = 0; done < n;)
        {
            const ssize_t w = ::write(copy, chunk.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
            {
                ::close(copy);
                reason = "no memory for it";
                return false;
            }
            done += w;
        }
        copied += static_cast<uint64_t>(n);
    }
    ::close(m_Fd);
    m_Fd = copy;
    m_Size = copied;
    return true;
}

// Opening this path gives a new file position at 0, so it does not matter that copying left the
// descriptor's own position at the end.
std::string InputFile::TranslatorPath() const
{
    return DescriptorPath(m_Fd);
}

// If no memory file can be made, m_Fd is negative; ReadAll then returns false and the destructor
// closes nothing.
ScratchFile::ScratchFile() : m_Fd(::memfd_create("zym-exchange", MFD_CLOEXEC)) {}

ScratchFile::~ScratchFile()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

std::string ScratchFile::TranslatorPath() const
{
    return DescriptorPath(m_Fd);
}

// Reads by explicit offset from 0, wherever the writer left the file position. When it returns
// false, bytes may be partly filled and must not be used.
bool ScratchFile::ReadAll(std::string& bytes) const
{
    struct stat st;
    if (::fstat(m_Fd, &st) != 0 || st.st_size < 0)
        return false;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::pread(m_Fd, &bytes[done], bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool CommitFile(const std::wstring& path, const std::string& bytes, std::string& reason)
{
    try
    {
        AFile file;
        if (!file.Open(path, AFile::modeCreate | AFile::modeWrite))
        {
            reason = AStringUtil::W2Utf8(AWriteFailure::SystemReason(errno));
            return false;
        }
        // Write is given an unsigned count, so large contents go out in pieces of at most 1 GiB:
        // 2.5 GiB makes three calls. Empty contents make none and still create the file.
        const size_t chunk = 1u << 30;
        for (size_t offset = 0; offset < bytes.size(); offset += chunk)
            file.Write(bytes.data() + offset, static_cast<unsigned>(std::min(chunk, bytes.size() - offset)));
        // Closing belongs inside the try block: success is reported only after Close has returned
        // without throwing.
        file.Close();
        return true;
    }
    catch (const AFileException& e)
    {
        // The file abandoned by the unwinding leaves the previous file as it was.
        reason = e.GetReason();
        return false;
    }
}

// Switches number formatting to the classic form, 1.5 and not 1,5, for the lifetime of the object.
// The C++ locale is changed for the whole process and only in its numeric category, while
// uselocale affects just this thread, so the object must be destroyed on the thread that made it.
ClassicNumbers::ClassicNumbers()
    : m_Previous(
          std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric))),
      m_PreviousC(nullptr)
{
    // Made once and kept for the process. If that fails, m_PreviousC stays null and the destructor
    // leaves the thread's locale alone.
    static const locale_t s_Classic = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (s_Classic)
        m_PreviousC = ::uselocale(s_Classic);
}

ClassicNumbers::~ClassicNumbers()
{
    if (m_PreviousC)
        ::uselocale(m_PreviousC);
    std::locale::global(m_Previous);
}

void ReportReadFailure(const std::wstring& format, const std::wstring& path, const std::string& reason)
{
    ALogEvent(LOG_ERROR,
              L"Cannot read the " + format + L" file " + path + L": " + AStringUtil::Utf82W(reason))
        .Raise();
}

bool ReportWriteFailure(const std::wstring& format, const std::wstring& path, const std::string& reason)
{
    return AWriteFailure::Report(format, path, AStringUtil::Utf82W(reason), LOG_ERROR);
}

// Two solids and one face give "2 solids and 1 face"; with three edges added it reads "2 solids, 1
// face and 3 edges". Kinds with a count of 0 are dropped, and no kinds at all give an empty text.
std::string CountOfKinds(const std::map<TopAbs_ShapeEnum, int>& counts)
{
    // The rows must stay in the order of TopAbs_ShapeEnum, because the enum value is the row
    // index.
    static const char* const kNouns[][2] = {{"compound", "compounds"}, {"compound solid", "compound solids"},
                                            {"solid", "solids"},       {"shell", "shells"},
                                            {"face", "faces"},         {"wire", "wires"},
                                            {"edge", "edges"},         {"vertex", "vertices"},
                                            {"shape", "shapes"}};
    std::vector<std::string> items;
    for (const auto& kind : counts)
        if (kind.second > 0)
            items.push_back(std::to_string(kind.second) + " " +
                            kNouns[std::min<int>(kind.first, TopAbs_SHAPE)][kind.second == 1 ? 0 : 1]);
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

std::shared_ptr<ATopoShape> MakeTopoShape(const TopoDS_Shape& shape)
{
    auto handle = std::make_shared<ATopoShape>();
    ATopoShapeImpl::SetShape(handle.get(), shape);
    return handle;
}

// Null handles are reported and skipped, and empty shapes are dropped silently, so the result can
// be shorter than the list and positions need not match.
std::vector<TopoDS_Shape> KernelShapes(const std::list<std::shared_ptr<ATopoShape>>& shapes)
{
    std::vector<TopoDS_Shape> kernel;
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
    {
        if (!AcAssert::Assert(shape != nullptr, "NULL TopoShape!", __FILE__, __LINE__))
            continue;
        const TopoDS_Shape& s = ATopoShapeImpl::GetShape(shape.get());
        if (!s.IsNull())
            kernel.push_back(s);
    }
    return kernel;
}

bool HoldsAShape(const std::list<std::shared_ptr<ATopoShape>>& shapes)
{
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
        if (shape && !ATopoShapeImpl::GetShape(shape.get()).IsNull())
            return true;
    return false;
}

// Looks at vertex points only, not at curves or surfaces. A shape without vertices passes.
bool HasFiniteVertices(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer vertex(shape, TopAbs_VERTEX); vertex.More(); vertex.Next())
    {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
        if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z()))
            return false;
    }
    return true;
}

// Call it only from within a catch block: the bare throw needs an exception in flight, and without
// one it ends the program.
std::string DescribeCurrentException()
{
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        return "out of memory";
    }
    catch (...)
    {
        return FailureText("the translator failed");
    }
}

} // namespace Exchange
} // namespace ZymCore
