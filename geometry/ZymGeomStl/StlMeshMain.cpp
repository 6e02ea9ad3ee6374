// ZymStlMesh: meshes the designer's shapes for an STL file in a process of its own, so that a save
// waits no longer than its time even where the kernel's mesher does not stop when asked.
// The request (WriteMeshShape, then WriteMeshTail) comes on the standard input; the reply, on
// ACheckProgram::VerdictFd, is the product (MeshReply) as ACheckProgram::WriteProduct frames it. The
// designer stops the program once the time has passed, and reads no reply of one that was stopped.
#include "StlMesh.h"
#include "../ExchangeShared/FailureText.h"

#include <ZymGeomCore/ACheckProgram.h>

#include <TopoDS_Shape.hxx>

#include <unistd.h>

#include <istream>
#include <locale>
#include <string>

namespace
{

using namespace ZymCore::Exchange;

// The product; false for a request that cannot be read. The shape read, meshed, is the caller's.
bool Mesh(std::string& product, TopoDS_Shape& shape)
{
    TopoDS_Shape faces;
    double deflection = 0;
    std::chrono::milliseconds time(0);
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
        double meshed = deflection;
        const MeshOutcome outcome = MeshForStlWithin(faces, deflection, time, meshed);
        if (outcome != MeshOutcome::kMeshed)
            product.assign(1, static_cast<char>(kMeshOutOfTime));
        else if (meshed == deflection)
            product.assign(1, static_cast<char>(kAllMeshed));
        else
        {
            product.assign(1, static_cast<char>(kMeshedCoarser));
            product.append(reinterpret_cast<const char*>(&meshed), sizeof meshed);
        }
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
    ZymCore::ACheckProgram::TieToStarter();
    std::string product;
    TopoDS_Shape shape;
    if (!Mesh(product, shape))
        ::_exit(1);
    const bool sent = ZymCore::ACheckProgram::WriteProduct(product);
    // The shape and its triangles are not taken apart, before the reply or after it: the process
    // ends at once.
    ::_exit(sent ? 0 : 1);
}
