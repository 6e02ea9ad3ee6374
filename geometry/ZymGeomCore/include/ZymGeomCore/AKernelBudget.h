// AKernelBudget: how a long kernel operation learns that its caller wants it to stop, and whether the
// caller can afford what an input will cost.
#pragma once

#include <cstddef>

namespace ZymCore
{

class ATopoShape;

// A budget put in force on a thread (a script run, the display of one result) is asked by the
// kernel's long operations: the meshers, the Booleans, fillets and chamfers, the section, sewing and
// the shell of triangles stop early once a budget in force is spent, and give their empty result.
// Budgets nest: an operation stops when any budget in force on its thread is spent. Without one, the
// operations run to their end.
class AKernelBudget
{
public:
    AKernelBudget() = default;
    AKernelBudget(const AKernelBudget&) = delete;
    AKernelBudget& operator=(const AKernelBudget&) = delete;
    virtual ~AKernelBudget();

    // True once the caller's limit is reached. Asked often, and from every thread the kernel works
    // on for the operation: it must be cheap and safe to call from any of them.
    virtual bool IsSpent() = 0;
    // Whether `bytes` more are within what remains; a budget that answers false is spent. Asked on
    // the thread that put the budget in force. Every byte is affordable unless a budget says otherwise.
    virtual bool Afford(std::size_t bytes);

    // True when this budget or one it nests in is spent.
    bool IsSpentHereOrOuter();

    // The innermost budget in force on the calling thread; null when none is. Work handed to other
    // threads asks this one (IsSpentHereOrOuter), which stays in force until its scope ends.
    static AKernelBudget* Current();
    // True when a budget in force on the calling thread is spent.
    static bool Interrupted();
    // False when a budget in force on the calling thread cannot afford `bytes`.
    static bool Affordable(std::size_t bytes);
    // What the kernel holds for the shape, at the least: a few hundred bytes for each of its distinct
    // vertices, edges and faces (one the shape holds at many places, or placed in many ways, counts
    // once), and the poles and knots of their spline and Bezier geometry. What a caller that keeps
    // shapes counts for them. Visits each distinct sub-shape once, however many times it occurs.
    static std::size_t BytesOf(const ATopoShape& shape);

    // Puts a budget in force on the calling thread for the scope's life.
    class Scope
    {
    public:
        explicit Scope(AKernelBudget& budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AKernelBudget* m_Previous;
    };

private:
    AKernelBudget* m_Outer = nullptr;
};

} // namespace ZymCore
