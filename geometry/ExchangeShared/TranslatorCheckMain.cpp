// The checking program of one exchange format (ZYM_CHECK_IGES, ZYM_CHECK_STEP or ZYM_CHECK_STL):
// translates the file on its standard input in a process of its own. The verdict is one byte 1 on
// descriptor 3 for a file the translator comes through, whether or not it finds a shape (what it
// raises the service catches); any other ending (no byte, a crash, memory beyond the cap, the
// caller's kill after its deadline) refuses the file. The STL program also sends what it read: its
// reading is the whole work, not worth doing twice.
#include <ZymGeomCore/ACheckProgram.h>

#if defined(ZYM_CHECK_IGES)
#include <IGESControl_Reader.hxx>
typedef IGESControl_Reader Reader;
#elif defined(ZYM_CHECK_STEP)
#include <STEPControl_Reader.hxx>
typedef STEPControl_Reader Reader;
#elif defined(ZYM_CHECK_STL)
#include <BinTools.hxx>
#include <StlAPI_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include <sstream>
#include <string>
#else
#error "the format is given by the build"
#endif

#include <sys/stat.h>
#include <unistd.h>

#include <Standard_OutOfMemory.hxx>

#include <new>

namespace
{

// The memory the translation may add, for each byte of the file.
#if defined(ZYM_CHECK_STL)
// Every 50 bytes of a binary file are a triangle, read into a face of some 10 KB.
const rlim_t kPerFileByte = 256;
#else
const rlim_t kPerFileByte = 64;
#endif

#if defined(ZYM_CHECK_STL)
// The product: one byte 1 and the shape in the binary B-rep form when the reader came through with
// a shape, one byte 0 otherwise.
bool Translate(std::string& product)
{
    TopoDS_Shape shape;
    bool read = false;
    try
    {
        read = StlAPI_Reader().Read(shape, "/proc/self/fd/0") && !shape.IsNull();
        product.assign(1, read ? 1 : 0);
        if (read)
        {
            std::ostringstream stream(std::ios::out | std::ios::binary);
            BinTools::Write(shape, stream);
            if (!stream)
                return false;
            product += stream.str();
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
        product.assign(1, 0);
    }
    return true;
}
#else
bool Translate(std::string&)
{
    try
    {
        Reader reader;
        if (reader.ReadFile("/proc/self/fd/0") == IFSelect_RetDone)
        {
            reader.TransferRoots();
            reader.OneShape();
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
    }
    return true;
}
#endif

} // namespace

int main()
{
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
        return 1;
    // What a real file of this size needs, generously, and no more.
    ZymCore::ACheckProgram::CapMemory(static_cast<std::size_t>(st.st_size), static_cast<rlim_t>(2) << 30,
                                      kPerFileByte);
    std::string product;
    if (!Translate(product))
        return 1;
    char header[9] = {1};
    std::size_t headerSize = 1;
#if defined(ZYM_CHECK_STL)
    uint64_t size = product.size();
    for (int i = 1; i <= 8; ++i, size >>= 8)
        header[i] = static_cast<char>(size & 0xFF);
    headerSize = sizeof header;
#endif
    return ZymCore::ACheckProgram::WriteReply(header, headerSize) &&
                   ZymCore::ACheckProgram::WriteReply(product.data(), product.size())
               ? 0
               : 1;
}
