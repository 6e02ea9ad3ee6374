// RunLease: the span of one script run, shared by the wrappers the run hands to its script.
#pragma once

#include <memory>

namespace Zymora
{
namespace API
{

// A script may keep what its run published (the context, the parameter set, items taken from it) in
// a global. Those wrappers hold the run's lease and, once the run has ended it, answer like empty
// wrappers, so that a later run of another component cannot act through them. A default lease
// belongs to no run and never ends.
class RunLease
{
public:
    RunLease() = default;

    // An open lease for a run that begins now.
    static RunLease Begin() { return RunLease(std::make_shared<bool>(false)); }
    // Ends the lease for every copy of it.
    void End()
    {
        if (m_pEnded)
            *m_pEnded = true;
    }
    bool HasEnded() const { return m_pEnded && *m_pEnded; }

private:
    explicit RunLease(const std::shared_ptr<bool>& ended) : m_pEnded(ended) {}

    std::shared_ptr<bool> m_pEnded;
};

} // namespace API
} // namespace Zymora
