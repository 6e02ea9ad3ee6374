// ParameterIterator: one shared position in a core parameter set's id-ordered map.
#include <ZymoraFoundation/ParameterIterator.h>

#include "Core/APICheck.h"

#include <ZymCoreData/AParameterItemSet.h>

namespace Zymora
{
namespace API
{

struct ParameterIteratorImpl
{
    ZymCore::AParameterItemSet::const_iterator position;
};

namespace
{
const char* const kSource = "..\\Core\\APIParameterIterator";
}

ParameterIterator::ParameterIterator() {}

ParameterIterator::ParameterIterator(const ParameterItemSet& set) : m_Set(set)
{
    const std::shared_ptr<ZymCore::AParameterItemSet> live = set.Live();
    if (API_HELD(live, "ParameterIterator::ParameterIterator"))
        m_pImpl = std::make_shared<ParameterIteratorImpl>(ParameterIteratorImpl{live->begin()});
}

ParameterIterator::ParameterIterator(const ParameterIterator& other) = default;
ParameterIterator& ParameterIterator::operator=(const ParameterIterator& other) = default;
ParameterIterator::~ParameterIterator() {}

void ParameterIterator::Begin()
{
    const std::shared_ptr<ZymCore::AParameterItemSet> set = m_Set.Live();
    if (!API_HELD(set, "ParameterIterator::Begin"))
        return;
    if (m_pImpl)
        m_pImpl->position = set->begin();
    else
        m_pImpl = std::make_shared<ParameterIteratorImpl>(ParameterIteratorImpl{set->begin()});
}

// The position of a walk over a set whose run has ended is never read again: the set may have
// changed since.
bool ParameterIterator::IsEnd()
{
    const std::shared_ptr<ZymCore::AParameterItemSet> set = m_Set.Live();
    return !m_pImpl || !set || m_pImpl->position == set->end();
}

bool ParameterIterator::Next()
{
    if (IsEnd())
        return false;
    ++m_pImpl->position;
    return true;
}

ParameterItem ParameterIterator::Current()
{
    if (IsEnd())
        return ParameterItem();
    return ParameterItem(m_pImpl->position->second, m_Set.GetLease());
}

} // namespace API
} // namespace Zymora
