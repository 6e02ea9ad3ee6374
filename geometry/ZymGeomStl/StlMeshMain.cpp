// ZymStlMesh: meshes the designer's shapes for an STL file in a process of its own, so that a save
// waits no longer than its time even where the kernel's mesher does not stop when asked.
// The request (WriteMeshHead, then WriteMeshShape) comes on the standard input; the reply, on
// ACheckProgram::VerdictFd, is the product (MeshReply) as ACheckProgram::WriteProduct frames it. The
// designer stops the program once the time has passed, and reads no reply of one that was stopped.
#include "StlMesh.h"
#include "../ExchangeShared/FailureText.h"

#include <ZymGeomCore/ACheckProgram.h>

#include <TopoDS_Shape.hxx>

#include <unistd.h>

#include <cerrno>
#include <locale>
#include <sstream>
#include <string>

namespace
{

using namespace ZymCore::Exchange;

bool ReadInput(std::string& bytes)
{
    char chunk[1 << 16];
    for (;;)
    {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

// The product; false for a request that cannot be read.
bool Mesh(std::string& product)
{
    std::string input;
    if (!ReadInput(input))
        return false;
    TopoDS_Shape shape;
    double deflection = 0;
    std::chrono::milliseconds time(0);
    try
    {
        std::istringstream stream(std::move(input), std::ios::in | std::ios::binary);
        stream.imbue(std::locale::classic());
        if (!ReadMeshRequest(stream, shape, deflection, time))
            return false;
    }
    catch (...)
    {
        return false;
    }
    try
    {
        const MeshOutcome outcome = MeshForStl(shape, deflection, time);
        product.assign(1, static_cast<char>(outcome == MeshOutcome::kMeshed ? kAllMeshed : kMeshOutOfTime));
        WriteTriangulations(product, shape);
    }
    catch (...)
    {
        product = static_cast<char>(kMeshFailed) + FailureText("the mesher failed");
    }
    return true;
}

} // namespace

int main()
{
    std::string product;
    if (!Mesh(product))
        ::_exit(1);
    const bool sent = ZymCore::ACheckProgram::WriteProduct(product);
    // What the mesher built is not taken apart: the process ends at once.
    ::_exit(sent ? 0 : 1);
}
