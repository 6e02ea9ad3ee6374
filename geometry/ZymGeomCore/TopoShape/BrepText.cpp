// BrepText: native B-rep files through the kernel's shape set, each file from outside checked first
// by the checking program.
#include "BrepText.h"
#include "BrepParse.h"

#include <ZymCoreStr/AFile.h>
#include <ZymGeomCore/AHelperProgram.h>

#include <BRepTools.hxx>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sstream>

namespace ZymCore
{

namespace
{

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, 1u << 30));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file's bytes: only a regular file (a device or a pipe could be read without end, and the
// open itself must not wait on a FIFO), of at most the file cap; a file that grows while it is
// read is read as it comes, up to the cap.
bool ReadRegularFile(const std::wstring& path, std::string& text)
{
    try
    {
        AFile file;
        if (!file.Open(path, AFile::modeRead) || file.GetLength() > kBrepFileCap)
            return false;
        text.resize(static_cast<std::size_t>(file.GetLength()));
        text.resize(file.Read(&text[0], static_cast<unsigned>(text.size())));
        char more[1 << 16];
        while (const unsigned n = file.Read(more, sizeof more))
        {
            if (text.size() + n > kBrepFileCap)
                return false;
            text.append(more, n);
        }
        return true;
    }
    catch (const AFileException&)
    {
        return false;
    }
}

// The checking program's verdict on the text: true only when it answered that the text parses
// before the deadline.
bool ParsesInChecker(const std::string& text)
{
    // The program reads the very bytes this process will parse, from memory of its own.
    const int input = ::memfd_create("zym-brep", MFD_CLOEXEC);
    if (input < 0)
        return false;
    if (!WriteAll(input, text.data(), text.size()) || ::lseek(input, 0, SEEK_SET) != 0)
    {
        ::close(input);
        return false;
    }
    // Far longer than any real file needs; only a program that hangs meets it.
    const std::chrono::milliseconds time =
        std::chrono::seconds(60) + std::chrono::milliseconds(text.size() / 1000);
    std::string reply;
    AHelperProgram(kBrepCheckProgram, L"B-rep file checker")
        .Run(
            input, time, [](std::string&) { return true; }, reply);
    return !reply.empty() && reply[0] == 1;
}

} // namespace

bool WriteBrepText(const TopoDS_Shape& shape, const std::wstring& path)
{
    // The shape set writes its numbers in the classic locale, so files read alike everywhere.
    std::ostringstream text;
    text << "DBRep_DrawableShape\n";
    BRepTools::Write(shape, text, Standard_True, Standard_False, TopTools_FormatVersion_VERSION_3);
    if (!text.good())
        return false;
    const std::string bytes = text.str();

    try
    {
        AFile file;
        if (!file.Open(path, AFile::modeCreate | AFile::modeWrite))
            return false;
        const size_t chunk = 1u << 30;
        for (size_t offset = 0; offset < bytes.size(); offset += chunk)
            file.Write(bytes.data() + offset, static_cast<unsigned>(std::min(chunk, bytes.size() - offset)));
        file.Close();
        return true;
    }
    catch (const AFileException&)
    {
        // A file destroyed before Close leaves the previous file as it was.
        return false;
    }
}

bool ReadBrepText(const std::wstring& path, TopoDS_Shape& shape)
{
    std::string text;
    if (!ReadRegularFile(path, text) || text.empty() || !ParsesInChecker(text))
        return false;
    try
    {
        shape = ParseBrep(text);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace ZymCore
