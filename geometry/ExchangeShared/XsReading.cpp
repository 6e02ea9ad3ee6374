// XsReading: one file through an IGES or STEP reader in its checking program, opened and checked first.
#include "XsReading.h"
#include "ExchangeFile.h"
#include "TranslatorCheck.h"

#include <TopoDS_Shape.hxx>

namespace ZymCore
{
namespace Exchange
{

// Runs a read as a chain of gates: open the file, take it into memory, have the checker translate
// it, sort the outcome by kind, then test the coordinates. Each gate that refuses reports one
// reason and returns an empty pointer, so only a shape that passes them all is wrapped.
std::shared_ptr<ATopoShape> LoadInChecker(const char* checker, const std::wstring& format,
                                          const std::wstring& path)
{
    std::string reason;
    InputFile file;
    ProductKind kind = kNothingRead;
    TopoDS_Shape shape;
    // The order matters: || stops at the first failure, so reason comes from that step and the
    // checker never gets the descriptor of an unopened file.
    if (!file.Open(path, reason) || !file.TakeIntoMemory(reason) ||
        !TranslateInChecker(checker, file.Descriptor(), file.Size(), kind, shape, reason))
    {
        ReportReadFailure(format, path, reason);
        return std::shared_ptr<ATopoShape>();
    }
    switch (kind)
    {
    case kShape:
        break;
    case kNoShape:
        ReportReadFailure(format, path, "the file holds no shape");
        return std::shared_ptr<ATopoShape>();
    case kTessellated:
        ReportReadFailure(format, path,
                          "the file holds only tessellated faces, which this reader does not read");
        return std::shared_ptr<ATopoShape>();
    // Here the call itself succeeded, yet reason carries the message.
    case kFailed:
        ReportReadFailure(format, path, reason);
        return std::shared_ptr<ATopoShape>();
    // Also takes kNothingRead, the starting value.
    default:
        ReportReadFailure(format, path, "not a readable file of the format");
        return std::shared_ptr<ATopoShape>();
    }
    // A STEP number such as 1.E999 exceeds double and reads as infinity, so a translated shape can
    // still be refused.
    if (!HasFiniteVertices(shape))
    {
        ReportReadFailure(format, path, "coordinates that are not finite numbers");
        return std::shared_ptr<ATopoShape>();
    }
    return MakeTopoShape(shape);
}

} // namespace Exchange
} // namespace ZymCore
