// Fuzz target of the native B-rep file reader, whose checking parse runs in a separate process.
#include "FuzzSupport.h"

#include <ZymGeomCore/ABrepTools.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace ZymCore;
using AMath::Vector3;

namespace
{

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The checking parse has a deadline of its own, far beyond what any real file needs; a file that
// reaches it holds the reader for a minute, which a user sees as a hang. The fuzzer's per-input
// timeout is set above that deadline, so the reader always ends the parse itself.
const std::chrono::seconds kSlowRead(20);

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    const std::wstring path = ScratchPath("seed.brep");
    const auto save = [&](const std::string& name, const std::shared_ptr<ATopoShape>& shape)
    {
        if (!ABrepTools::SaveBrepFile(shape, path, nullptr))
        {
            std::fprintf(stderr, "cannot write the seed %s\n", name.c_str());
            std::exit(1);
        }
        WriteSeed(folder, name, ReadFileBytes(path));
    };
    save("box.brep", ABrepTools::MakeBox(Vector3(1, 2, 3), Vector3(0, 0, 1), Vector3(10, 20, 30)));
    save("cylinder.brep", ABrepTools::MakeCylinder(Vector3(0, 0, 0), Vector3(0, 1, 0), 5, 12, 90));
    save("sphere.brep", ABrepTools::MakeSphere(Vector3(0, 0, 0), 3));
    const Vector3 points[] = {Vector3(0, 0, 0), Vector3(4, 1, 0), Vector3(6, 5, 2), Vector3(2, 7, 1)};
    save("wire.brep",
         ABrepTools::MakeCompound({ABrepTools::MakeSpline(points, 4), ABrepTools::MakePolygon(points, 3),
                                   ABrepTools::MakeVertex(Vector3(9, 9, 9))}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = ZymFuzz::WriteScratch("input.brep", data, size);
    const auto start = std::chrono::steady_clock::now();
    const std::shared_ptr<ATopoShape> shape = ABrepTools::ReadBrepFile(path, nullptr);
    if (std::chrono::steady_clock::now() - start > kSlowRead)
        ZymFuzz::Fail("the reader decides within seconds");
    if (!shape)
        return 0;
    if (shape->IsNull() || shape->GetShapeType() > TOPO_VERTEX)
        ZymFuzz::Fail("a file that reads gives a shape");
    const AMath::AxisAlignedBox box = shape->GetBBox();
    if (!box.isFinite() || !IsFinite(box.getMinimum()) || !IsFinite(box.getMaximum()))
        ZymFuzz::Fail("a shape's box is finite");
    // A shape that was read is saved again with a document: it must read back.
    const std::wstring copy = ZymFuzz::ScratchPath("saved.brep");
    if (!ABrepTools::SaveBrepFile(shape, copy, nullptr))
        ZymFuzz::Fail("a shape that was read saves");
    const std::shared_ptr<ATopoShape> reread = ABrepTools::ReadBrepFile(copy, nullptr);
    if (!reread || reread->GetShapeType() != shape->GetShapeType())
        ZymFuzz::Fail("a saved shape reads back");
    return 0;
}
