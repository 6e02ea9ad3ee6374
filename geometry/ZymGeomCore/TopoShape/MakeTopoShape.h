// MakeTopoShape and RunGuarded: how every kernel operation wraps its OpenCASCADE result and guards its
// construction.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <TopoDS_Shape.hxx>

#include <memory>
#include <new>

namespace ZymCore
{

// A new handle holding the shape; never empty, even for a null shape. Internal to the kernel.
__attribute__((visibility("hidden"))) std::shared_ptr<ATopoShape> MakeTopoShape(const TopoDS_Shape& shape);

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
