// AKernelProgress: the OpenCASCADE progress indicator through which the kernel's long operations meet
// the budgets in force (AKernelBudget).
#pragma once

#include <ZymGeomCore/AKernelBudget.h>

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressRange.hxx>

namespace ZymCore
{

// Made on the thread that runs the operation, it answers the budget in force there at its making, from
// whatever thread the operation asks; the operation must end before that budget's scope does. Start()
// gives the range an operation takes.
class AKernelProgress : public Message_ProgressIndicator
{
public:
    AKernelProgress() : m_Budget(AKernelBudget::Current()) {}

    Standard_Boolean UserBreak() override { return m_Budget && m_Budget->IsSpentHereOrOuter(); }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
    // True when the operation was told to stop.
    bool Stopped() { return UserBreak(); }

private:
    AKernelBudget* m_Budget;
};

} // namespace ZymCore
