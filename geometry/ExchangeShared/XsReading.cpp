// XsReading: one file through an IGES or STEP reader, opened and checked first.
#include "XsReading.h"
#include "ExchangeFile.h"
#include "TranslatorCheck.h"

#include <XSControl_Reader.hxx>

namespace ZymCore
{
namespace Exchange
{

std::shared_ptr<ATopoShape> LoadWithReader(const std::function<XSControl_Reader*()>& makeReader,
                                           const char* checker, const std::wstring& format,
                                           const std::wstring& path)
{
    std::string reason;
    InputFile file;
    if (!file.Open(path, reason) || !file.TakeIntoMemory(reason) ||
        !TranslatesInChecker(checker, file.Descriptor(), file.Size(), reason))
    {
        ReportReadFailure(format, path, reason);
        return std::shared_ptr<ATopoShape>();
    }
    ClassicNumbers classic;
    IFSelect_ReturnStatus status = IFSelect_RetVoid;
    TopoDS_Shape shape;
    const bool ran = RunTranslator(
        [&]
        {
            std::unique_ptr<XSControl_Reader> reader(makeReader());
            status = reader->ReadFile(file.TranslatorPath().c_str());
            if (status != IFSelect_RetDone)
                return;
            reader->TransferRoots();
            shape = reader->OneShape();
        },
        reason);
    if (!ran || status != IFSelect_RetDone)
    {
        ReportReadFailure(format, path, ran ? "not a readable file of the format" : reason);
        return std::shared_ptr<ATopoShape>();
    }
    if (shape.IsNull())
    {
        ReportReadFailure(format, path, "the file holds no shape");
        return MakeTopoShape(shape);
    }
    if (!HasFiniteVertices(shape))
    {
        ReportReadFailure(format, path, "coordinates that are not finite numbers");
        return std::shared_ptr<ATopoShape>();
    }
    return MakeTopoShape(shape);
}

} // namespace Exchange
} // namespace ZymCore
