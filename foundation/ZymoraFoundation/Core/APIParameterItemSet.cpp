// ParameterItemSet: lookup and creation of parameters in a core parameter set.
#include <ZymoraFoundation/ParameterItemSet.h>

#include "Core/APICheck.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>

namespace Zymora
{
namespace API
{

template class APIObject<std::shared_ptr<ZymCore::AParameterItemSet>>;

namespace
{
const char* const kSource = "..\\Core\\APIParameterItemSet";

using namespace ZymCore;

template <class V>
ParameterItem Create(const std::shared_ptr<AParameterItemSet>& set, const char* method, const char* id,
                     const typename V::ValueType& content)
{
    if (!API_HELD(set, method))
        return ParameterItem();
    return ParameterItem(AParameterItemSet::AddParameterValue<V>(*set, Detail::Wide(id), content));
}
} // namespace

ParameterItemSet::ParameterItemSet() {}
ParameterItemSet::ParameterItemSet(const std::shared_ptr<ZymCore::AParameterItemSet>& impl) : APIObject(impl)
{
}
ParameterItemSet::ParameterItemSet(const ParameterItemSet& other) = default;
ParameterItemSet& ParameterItemSet::operator=(const ParameterItemSet& other) = default;
ParameterItemSet::~ParameterItemSet() {}

ParameterItem ParameterItemSet::FindParameter(const char* id)
{
    if (!API_HELD(m_pImpl, "ParameterItemSet::FindParameter"))
        return ParameterItem();
    return ParameterItem(m_pImpl->FindParameter(Detail::Wide(id)));
}

ParameterItem ParameterItemSet::CreateParameter(const char* id, double value)
{
    return Create<AGenericValueT<double, AdNumericTrait<double, 3>>>(
        m_pImpl, "ParameterItemSet::CreateParameter", id, value);
}

ParameterItem ParameterItemSet::CreateParameter(const char* id, int value)
{
    return Create<AGenericValueT<int, AdNumericTrait<int, 1>>>(m_pImpl, "ParameterItemSet::CreateParameter",
                                                               id, value);
}

ParameterItem ParameterItemSet::CreateParameter(const char* id, const char* value)
{
    return Create<AGenericValueT<std::wstring, AdStringTrait>>(m_pImpl, "ParameterItemSet::CreateParameter",
                                                               id, Detail::Wide(value));
}

ParameterIterator ParameterItemSet::GetParameterIterator()
{
    if (!API_HELD(m_pImpl, "ParameterItemSet::GetParameterIterator"))
        return ParameterIterator();
    return ParameterIterator(*this);
}

} // namespace API
} // namespace Zymora
