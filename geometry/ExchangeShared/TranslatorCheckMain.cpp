// The checking program of one exchange format (ZYM_CHECK_IGES, ZYM_CHECK_STEP or ZYM_CHECK_STL):
// translates the file on its standard input in a process of its own. The verdict is one byte 1 on
// descriptor 3 for a file the translator comes through, whether or not it finds a shape; any other
// ending (no byte, a crash, memory beyond the cap, the caller's kill after its deadline) refuses the
// file. After the verdict comes the product (TranslatorCheck.h): what the translator made of the
// file, with the shape in the kernel's binary B-rep form. The caller translates nothing itself: a
// translator can keep state from one file to the next, and a file that reads well alone can then
// crash it. A program started ahead of its file has a socket for its standard input: it builds its
// reader while it waits, then takes the file's descriptor from the socket and reads that one file.
#include "TranslatorCheck.h"
#include "FailureText.h"

#include <ZymGeomCore/AHelperProgram.h>

#if defined(ZYM_CHECK_IGES)
#include <IGESControl_Reader.hxx>
typedef IGESControl_Reader Reader;
#elif defined(ZYM_CHECK_STEP)
#include <Interface_EntityIterator.hxx>
#include <STEPControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_UndefinedEntity.hxx>
typedef STEPControl_Reader Reader;
#elif defined(ZYM_CHECK_STL)
#include <StlAPI_Reader.hxx>
#else
#error "the format is given by the build"
#endif

#include <sys/stat.h>
#include <unistd.h>

#include <BinTools.hxx>
#include <Standard_OutOfMemory.hxx>
#include <TopoDS_Shape.hxx>

#include <cstring>
#include <exception>
#include <new>
#include <sstream>
#include <string>

namespace
{

using namespace ZymCore::Exchange;

const char kInput[] = "/proc/self/fd/0";

// The memory the translation may add, for each byte of the file.
#if defined(ZYM_CHECK_STL)
// Every 50 bytes of a binary file are a triangle, read into a face of some 9 KB.
const rlim_t kPerFileByte = 256;

// Nothing to build ahead of the file.
void Prepare() {}

// False when the translator finds no file of its format.
bool ReadShape(TopoDS_Shape& shape, bool& tessellated)
{
    tessellated = false;
    return StlAPI_Reader().Read(shape, kInput);
}
#else
const rlim_t kPerFileByte = 64;

#if defined(ZYM_CHECK_STEP)
// The file holds faces given only as triangles (AP242), entities this reader does not know.
bool HoldsTessellatedFaces(const Reader& reader)
{
    static const char* const kTypes[] = {"TRIANGULATED_FACE", "COMPLEX_TRIANGULATED_FACE",
                                         "TRIANGULATED_SURFACE_SET", "COMPLEX_TRIANGULATED_SURFACE_SET"};
    Interface_EntityIterator entities = reader.StepModel()->Entities();
    for (entities.Start(); entities.More(); entities.Next())
        // The parts of a complex instance follow one another.
        for (Handle(StepData_UndefinedEntity)
                 part = Handle(StepData_UndefinedEntity)::DownCast(entities.Value());
             !part.IsNull(); part = part->Next())
            for (const char* type : kTypes)
                if (part->StepType() && std::strcmp(part->StepType(), type) == 0)
                    return true;
    return false;
}
#else
bool HoldsTessellatedFaces(const Reader&)
{
    return false;
}
#endif

// The reader of the file. Left to the end of the process, which takes it apart at once.
Reader& TheReader()
{
    static Reader& reader = *new Reader();
    return reader;
}

// The reader is built while the program waits for its file: it loads the format's protocol and
// settings, the same for every file.
void Prepare()
{
    TheReader();
}

// False when the translator finds no file of its format; otherwise the roots transferred, as one
// shape, and, when there are none, whether the file holds faces the reader leaves out.
bool ReadShape(TopoDS_Shape& shape, bool& tessellated)
{
    tessellated = false;
    Reader& reader = TheReader();
    if (reader.ReadFile(kInput) != IFSelect_RetDone)
        return false;
    reader.TransferRoots();
    shape = reader.OneShape();
    tessellated = shape.IsNull() && HoldsTessellatedFaces(reader);
    return true;
}
#endif

// The product; false when memory ran out, which refuses the file.
bool Translate(std::string& product)
{
    try
    {
        TopoDS_Shape shape;
        bool tessellated = false;
        if (!ReadShape(shape, tessellated))
            product.assign(1, static_cast<char>(kNothingRead));
        else if (shape.IsNull())
            product.assign(1, static_cast<char>(tessellated ? kTessellated : kNoShape));
        else
        {
            // The kind byte goes into the stream the shape is written to, as the caller reads it.
            std::ostringstream stream(std::ios::out | std::ios::binary);
            stream.put(static_cast<char>(kShape));
            BinTools::Write(shape, stream);
            if (!stream)
                return false;
            product = stream.str();
        }
    }
    catch (const Standard_OutOfMemory&)
    {
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    catch (...)
    {
        product = static_cast<char>(kFailed) + FailureText("the translator failed");
    }
    return true;
}

// A program started ahead: the file's descriptor, the one its starter sends on the socket, becomes
// the standard input. False when none comes.
bool TakeFile()
{
    const int file = ZymCore::AHelperProgram::ReceiveDescriptor(STDIN_FILENO);
    return file >= 0 && ::dup2(file, STDIN_FILENO) == STDIN_FILENO && ::close(file) == 0;
}

} // namespace

int main()
{
    ZymCore::AHelperProgram::TieToStarter();
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) != 0)
        return 1;
    if (S_ISSOCK(st.st_mode))
    {
        try
        {
            Prepare();
        }
        catch (...)
        {
            // The read builds the reader again and meets what failed here, as it would have.
        }
        if (!TakeFile() || ::fstat(STDIN_FILENO, &st) != 0)
            return 1;
    }
    if (!S_ISREG(st.st_mode))
        return 1;
    // What a real file of this size needs, generously, and no more.
    ZymCore::AHelperProgram::CapMemory(static_cast<std::size_t>(st.st_size), static_cast<rlim_t>(2) << 30,
                                       kPerFileByte);
    std::string product;
    if (!Translate(product))
        ::_exit(1);
    const bool sent = ZymCore::AHelperProgram::WriteProduct(product);
    // What the translator built is not taken apart: the process ends at once.
    ::_exit(sent ? 0 : 1);
}
