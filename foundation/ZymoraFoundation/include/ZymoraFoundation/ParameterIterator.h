// ParameterIterator: a walk over a parameter set in ascending id order.
#pragma once

#include <ZymoraFoundation/ParameterItem.h>
#include <ZymoraFoundation/ParameterItemSet.h>

#include <memory>

namespace Zymora
{
namespace API
{

struct ParameterIteratorImpl;

// Copies share one position: moving one moves them all. Adding items during a walk keeps the
// position; the API offers no way to remove one.
class ParameterIterator
{
public:
    ParameterIterator();
    explicit ParameterIterator(const ParameterItemSet& set);
    ParameterIterator(const ParameterIterator& other);
    ParameterIterator& operator=(const ParameterIterator& other);
    ~ParameterIterator();

    void Begin();
    bool IsEnd();
    // Advances; false when there is no position or it is already at the end.
    bool Next();
    // The live item at the position; empty at the end.
    ParameterItem Current();

private:
    ParameterItemSet m_Set;
    std::shared_ptr<ParameterIteratorImpl> m_pImpl;
};

} // namespace API
} // namespace Zymora
