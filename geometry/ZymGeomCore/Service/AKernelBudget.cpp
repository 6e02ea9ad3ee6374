// AKernelBudget: the budgets in force on each thread.
#include <ZymGeomCore/AKernelBudget.h>

namespace ZymCore
{

namespace
{
thread_local AKernelBudget* tInForce = nullptr;
}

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
