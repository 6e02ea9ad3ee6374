// MakeTopoShape, MakeCheckedShape and RunGuarded: how every kernel operation wraps its OpenCASCADE result
// and guards its construction.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <TopoDS_Shape.hxx>

#include <memory>
#include <new>

namespace ZymCore
{

// A new handle holding the shape; never empty, even for a null shape. Internal to the kernel.
__attribute__((visibility("hidden"))) std::shared_ptr<ATopoShape> MakeTopoShape(const TopoDS_Shape& shape);

// The handle of a result that the kernel's builder reports done but may have built wrong (a solid
// whose shells do not close, a rounding too large for its shape), or the empty pointer when the
// kernel's checker finds such a fault: faces whose wires cross, are misplaced, misoriented or open; a solid's
// shell that is open; any shell that is misoriented. The one check of every operation whose result
// can be left invalid, so that none hands on a shape that fails far from its cause.
// An operation that only gathers faces made before (a solid of shells) asks for the shells alone: their
// faces' wires are as sound as they were. One that bounds a face by a wire it was given asks only that
// the wire closes: the checker's tests of the wires of a face of 20,000 edges would double the face's
// time, which no budget can stop.
enum CheckedParts
{
    CHECK_FACES_AND_SHELLS,
    CHECK_SHELLS,
    CHECK_BOUNDS
};
__attribute__((visibility("hidden"))) std::shared_ptr<ATopoShape>
MakeCheckedShape(const TopoDS_Shape& shape, CheckedParts parts = CHECK_FACES_AND_SHELLS);

// Runs a construction under the kernel's catch-all handler: anything raised, OpenCASCADE's
// failures above all, gives the default (empty) result and is not reported. Running out of
// memory is the one failure that passes, as it does everywhere in the system.
template <class Result, class Work> Result RunGuarded(Work&& work)
{
    try
    {
        return work();
    }
    catch (const std::bad_alloc&)
    {
        throw;
    }
    catch (...)
    {
        return Result();
    }
}

} // namespace ZymCore
