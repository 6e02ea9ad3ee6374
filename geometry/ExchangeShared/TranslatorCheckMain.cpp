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
#include <IGESControl_Writer.hxx>
#include <IGESData_IGESModel.hxx>
typedef IGESControl_Reader Reader;
#elif defined(ZYM_CHECK_STEP)
#include <Interface_EntityIterator.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_UndefinedEntity.hxx>
typedef STEPControl_Reader Reader;
#elif defined(ZYM_CHECK_STL)
#include <StlAPI_Reader.hxx>
#else
#error "the format is given by the build"
#endif

#if !defined(ZYM_CHECK_STL)
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Compound.hxx>
#include <XSControl_WorkSession.hxx>
#endif

#include <poll.h>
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

// The reader has no tables that its first file builds.
void WarmUp() {}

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

// A shape of the kinds files hold most: solids bounded by planes, cylinders, cones, spheres and
// tori, and a B-spline face.
TopoDS_Shape WarmUpShape()
{
    BRep_Builder builder;
    TopoDS_Compound shapes;
    builder.MakeCompound(shapes);
    builder.Add(shapes, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    builder.Add(shapes, BRepPrimAPI_MakeCylinder(5, 10).Shape());
    builder.Add(shapes, BRepPrimAPI_MakeCone(3, 1, 4).Shape());
    builder.Add(shapes, BRepPrimAPI_MakeSphere(2).Shape());
    builder.Add(shapes, BRepPrimAPI_MakeTorus(5, 1).Shape());
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            poles(i, j) = gp_Pnt(i, j, (i == 2 || i == 3) && (j == 2 || j == 3) ? 1 : 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities.Init(4);
    builder.Add(shapes,
                BRepBuilderAPI_MakeFace(
                    new Geom_BSplineSurface(poles, knots, knots, multiplicities, multiplicities, 3, 3), 1e-7)
                    .Shape());
    return shapes;
}

// A translator's first file in a process costs it some tens of milliseconds more than the next: the
// transfer's tables, the types of the entities and shapes it meets, the shape healing's and the units'
// resources, all built on first use. While the program waits, a shape of its own is made, put into a
// model of the format by the format's writer and transferred back by a reader of its own, so that the
// file from outside finds them built. No file is parsed: the parser keeps state from one file to the
// next that can make it fail on the file after, and the file from outside is the first it parses.
void WarmUp()
{
#if defined(ZYM_CHECK_STEP)
    STEPControl_Writer writer;
    if (writer.Transfer(WarmUpShape(), STEPControl_AsIs) != IFSelect_RetDone)
        return;
    const Handle(Interface_InterfaceModel) model = writer.Model();
#else
    IGESControl_Writer writer;
    if (!writer.AddShape(WarmUpShape()))
        return;
    writer.ComputeModel();
    const Handle(Interface_InterfaceModel) model = Handle(Interface_InterfaceModel)(writer.Model());
#endif
    Reader reader;
    reader.WS()->SetModel(model);
    reader.TransferRoots();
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

// True when the starter has already sent the file on the socket: a program started for a read
// reads at once.
bool FileWaiting()
{
    struct pollfd socket = {STDIN_FILENO, POLLIN, 0};
    return ::poll(&socket, 1, 0) != 0;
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
            if (!FileWaiting())
                WarmUp();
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
