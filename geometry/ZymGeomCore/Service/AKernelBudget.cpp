// AKernelBudget: the budgets in force on each thread.
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymGeomCore/ATopoShapeImpl.h>

#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

namespace ZymCore
{

namespace
{
thread_local AKernelBudget* tInForce = nullptr;

// One vertex, edge or face with its geometry, as the kernel holds it, at the least (a shell of
// separate triangles takes about 2,200 bytes a triangle: a face, three edges and three vertices).
const std::size_t kBytesPerSubShape = 320;
} // namespace

AKernelBudget::~AKernelBudget() {}

bool AKernelBudget::Afford(std::size_t)
{
    return true;
}

bool AKernelBudget::IsSpentHereOrOuter()
{
    for (AKernelBudget* budget = this; budget; budget = budget->m_Outer)
        if (budget->IsSpent())
            return true;
    return false;
}

AKernelBudget* AKernelBudget::Current()
{
    return tInForce;
}

bool AKernelBudget::Interrupted()
{
    return tInForce && tInForce->IsSpentHereOrOuter();
}

bool AKernelBudget::Affordable(std::size_t bytes)
{
    for (AKernelBudget* budget = tInForce; budget; budget = budget->m_Outer)
        if (!budget->Afford(bytes))
            return false;
    return true;
}

std::size_t AKernelBudget::BytesOf(const ATopoShape& shape)
{
    if (shape.IsNull())
        return 0;
    const TopoDS_Shape& s = ATopoShapeImpl::GetShape(const_cast<ATopoShape*>(&shape));
    std::size_t parts = 0;
    for (const TopAbs_ShapeEnum kind : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE})
    {
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(s, kind, map);
        parts += std::size_t(map.Extent());
    }
    return parts * kBytesPerSubShape;
}

AKernelBudget::Scope::Scope(AKernelBudget& budget) : m_Previous(tInForce)
{
    budget.m_Outer = tInForce;
    tInForce = &budget;
}

AKernelBudget::Scope::~Scope()
{
    tInForce = m_Previous;
}

} // namespace ZymCore
