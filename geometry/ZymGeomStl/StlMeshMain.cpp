// ZymStlMesh: meshes the designer's shapes for STL files in a process of its own, so that a save
// waits no longer than its time even where the kernel's mesher does not stop when asked.
// Requests (WriteMeshShape, then WriteMeshTail) come one after another on the standard input, each
// once the reply to the one before has been read; the reply to each, on AHelperProgram::VerdictFd,
// is the product (MeshReply) as AHelperProgram::WriteProduct frames it. Each request asks for one
// mesh, at its deflection and within its time; the designer asks for a coarser one in another
// request when that one took too long. The program ends when its input ends between requests. The
// designer stops the program once a request's time has passed, and reads no reply of one that was
// stopped.
#include "StlMesh.h"
#include "../ExchangeShared/FailureText.h"

#include <ZymGeomCore/AHelperProgram.h>

#include <TopoDS_Shape.hxx>
#include <tbb/scalable_allocator.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <istream>
#include <locale>
#include <string>

namespace
{

using namespace ZymCore::Exchange;

// False once the input has ended (or failed) with no byte of another request.
bool AnotherRequest()
{
    for (;;)
    {
        struct pollfd input = {STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char byte;
        const ssize_t n = ::recv(STDIN_FILENO, &byte, 1, MSG_PEEK);
        if (n < 0 && errno == EINTR)
            continue;
        // An input that is not a socket is read as it comes.
        return n == 1 || (n < 0 && errno == ENOTSOCK);
    }
}

// The product of one request; false for a request that cannot be read. `shape` and `faces` receive
// what it builds.
bool Mesh(std::string& product, TopoDS_Shape& shape, TopoDS_Shape& faces)
{
    double deflection = 0;
    std::chrono::milliseconds time(0);
    // The request's time runs from its first byte: the designer's wait for the reply began before it.
    const auto begun = std::chrono::steady_clock::now();
    try
    {
        // The shape is read as the designer writes it.
        MeshRequestIn buffer(STDIN_FILENO);
        std::istream stream(&buffer);
        stream.imbue(std::locale::classic());
        if (!ReadMeshRequest(stream, shape, faces, deflection, time))
            return false;
    }
    catch (...)
    {
        return false;
    }
    try
    {
        const auto left = std::max(std::chrono::milliseconds(0),
                                   time - std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - begun));
        const MeshOutcome outcome = MeshForStl(faces, deflection, left);
        product.assign(1, static_cast<char>(outcome == MeshOutcome::kMeshed ? kAllMeshed : kMeshOutOfTime));
        WriteTriangulations(product, shape);
    }
    catch (...)
    {
        product = static_cast<char>(kMeshFailed) + FailureText("the mesher failed");
    }
    return true;
}

// The memory the program may hold while it waits for another request: a small or middling part's.
// Beyond it, what the last mesh freed goes back to the system.
const std::size_t kKeptMemory = std::size_t(256) << 20;

void GiveBackMemory()
{
    if (ZymCore::AHelperProgram::ResidentSize() <= kKeptMemory)
        return;
    // The kernel's allocator (MMGT_OPT=2) keeps what it freed in caches of its own; the program
    // reaches it through the kernel's libraries, without linking it.
    typedef int (*Command)(int, void*);
    if (const auto clean = reinterpret_cast<Command>(::dlsym(RTLD_DEFAULT, "scalable_allocation_command")))
        clean(TBBMALLOC_CLEAN_ALL_BUFFERS, nullptr);
    ::malloc_trim(0);
}

} // namespace

int main()
{
    ZymCore::AHelperProgram::TieToStarter();
    // A middle-sized part's triangles take a megabyte or more: through the pipe's usual 64 KiB, the
    // reply waits for the designer's reading some twenty times, each a switch between the processes.
    // The system may refuse the size, and the reply then goes in the smaller pieces.
    ::fcntl(ZymCore::AHelperProgram::VerdictFd, F_SETPIPE_SZ, 1 << 20);
    while (AnotherRequest())
    {
        // What a request builds is taken apart after its reply, while the program waits for the next.
        std::string product;
        TopoDS_Shape shape, faces;
        if (!Mesh(product, shape, faces))
            ::_exit(1);
        if (!ZymCore::AHelperProgram::WriteProduct(product))
            ::_exit(1);
        product = std::string();
        shape.Nullify();
        faces.Nullify();
        GiveBackMemory();
    }
    ::_exit(0);
}
