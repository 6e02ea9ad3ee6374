// ExchangeFile: what the IGES, STEP and STL services share: untrusted input files opened for a
// translator, written files committed whole, classic number rules and the services' reports.
#pragma once

#include "OriginatingSystem.h"

#include <ZymGeomCore/ATopoShape.h>

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>

#include <locale.h>

#include <cstdint>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{
namespace Exchange
{

// The file name of a path, as a written file's header names it: the text after its last '/'.
std::string HeaderFileName(const std::wstring& path);

// Files above this size are refused before anything is read, as the kernel refuses native files.
const uint64_t kFileCap = static_cast<uint64_t>(512) << 20;

// A file from outside, opened once and checked: a regular file (the open never waits on a FIFO,
// and a device or folder is refused) of at most kFileCap bytes. The translator then opens the
// very file that was checked through TranslatorPath, whatever happens to the name meanwhile.
class InputFile
{
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False, with the reason, for a file that must not be read.
    bool Open(const std::wstring& path, std::string& reason);

    // Replaces the file by a copy in memory, so that everything that reads it afterwards, a
    // checking program and the translator, reads the same bytes.
    bool TakeIntoMemory(std::string& reason);

    int Descriptor() const { return m_Fd; }
    uint64_t Size() const { return m_Size; }
    // The name under which the open descriptor's file opens again.
    std::string TranslatorPath() const;

private:
    int m_Fd = -1;
    uint64_t m_Size = 0;
};

// A file in memory for the translators that write only to a named file; its bytes are then
// committed to the target with CommitFile.
class ScratchFile
{
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool IsMade() const { return m_Fd >= 0; }
    std::string TranslatorPath() const;
    // The bytes written into the file through its path.
    bool ReadAll(std::string& bytes) const;

private:
    int m_Fd;
};

// Writes the bytes beside the target and moves them over it only when complete, so a failed
// write leaves the previous file as it was. False, with the reason, when that fails.
bool CommitFile(const std::wstring& path, const std::string& bytes, std::string& reason);

// While it lives, numbers are formatted and parsed by the classic rules in the C library and in
// streams made with the global locale, whatever locale the process was given: the translators
// use both, and a file written on one machine must read the same on every other.
class ClassicNumbers
{
public:
    ClassicNumbers();
    ~ClassicNumbers();
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    std::locale m_Previous;
    locale_t m_PreviousC;
};

// "Cannot read the <format> file <path>: <reason>", an error line.
void ReportReadFailure(const std::wstring& format, const std::wstring& path, const std::string& reason);
// "Cannot write the <format> file <path>: <reason>", an error line as a failed read's is; gives false.
bool ReportWriteFailure(const std::wstring& format, const std::wstring& path, const std::string& reason);

// "1 edge", "2 faces and 3 vertices": shapes counted by kind, from compounds down to vertices, for
// the reports of what a written file would lose or leaves out.
std::string CountOfKinds(const std::map<TopAbs_ShapeEnum, int>& counts);

// A new handle holding the shape; never empty, even for a null shape.
std::shared_ptr<ATopoShape> MakeTopoShape(const TopoDS_Shape& shape);

// The kernel shapes of the list, in list order: an empty pointer is skipped with the assertion
// "NULL TopoShape!", a handle holding a null shape without a word.
std::vector<TopoDS_Shape> KernelShapes(const std::list<std::shared_ptr<ATopoShape>>& shapes);

// Whether an entry of the list holds a shape that is not null. A save of a list without one (the
// empty result of a read that found nothing, say) fails with its one line, "nothing to write",
// before an empty pointer's assertion, which names no save, is raised.
bool HoldsAShape(const std::list<std::shared_ptr<ATopoShape>>& shapes);

// Every vertex of the shape lies at finite coordinates.
bool HasFiniteVertices(const TopoDS_Shape& shape);

// The message of the exception being handled, for the reports.
std::string DescribeCurrentException();

// Runs a translator call: true when it returned without raising anything; otherwise the reason
// names what it raised. Nothing a translator raises on a hostile file leaves the service.
template <class Work> bool RunTranslator(Work&& work, std::string& reason)
{
    try
    {
        work();
        return true;
    }
    catch (...)
    {
        reason = DescribeCurrentException();
        return false;
    }
}

} // namespace Exchange
} // namespace ZymCore
