// ParameterItemSet: lookup and creation of parameters in a core parameter set.
#include <ZymoraFoundation/ParameterItemSet.h>

#include "Core/APICheck.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>

namespace Zymora
{
namespace API
{

// Finds, creates and walks the parameters of a core set, handing each one out as a ParameterItem
// that carries this set's lease. Every access goes through Live, which gives nothing once the
// lease has ended, so the set and the items taken from it lose access together. The
// CreateParameter overloads differ only in the value class they pass to the shared Create helper.
template class APIObject<std::shared_ptr<ZymCore::AParameterItemSet>>;

namespace
{
const char* const kSource = "..\\Core\\APIParameterItemSet";

using namespace ZymCore;

// V fixes the stored value class, and so which ParameterItem accessors will later accept the
// parameter. A refused call returns an item with no id, not one made by Missing.
template <class V>
ParameterItem Create(const ParameterItemSet& owner, const char* method, const char* id,
                     const typename V::ValueType& content)
{
    // The local shared pointer keeps the core set alive until the parameter has been added.
    const std::shared_ptr<AParameterItemSet> set = owner.Live();
    if (!API_HELD(set, method) || !Detail::Fits(id))
        return ParameterItem();
    return ParameterItem(AParameterItemSet::AddParameterValue<V>(*set, Detail::Wide(id), content),
                         owner.GetLease());
}
} // namespace

ParameterItemSet::ParameterItemSet() {}
ParameterItemSet::ParameterItemSet(const std::shared_ptr<ZymCore::AParameterItemSet>& impl) : APIObject(impl)
{
}
ParameterItemSet::ParameterItemSet(const std::shared_ptr<ZymCore::AParameterItemSet>& impl,
                                   const RunLease& lease)
    : APIObject(impl), m_Lease(lease)
{
}
ParameterItemSet::ParameterItemSet(const ParameterItemSet& other) = default;
ParameterItemSet& ParameterItemSet::operator=(const ParameterItemSet& other) = default;
ParameterItemSet::~ParameterItemSet() {}

ParameterItem ParameterItemSet::FindParameter(const char* id)
{
    const std::shared_ptr<AParameterItemSet> set = Live();
    if (!API_HELD(set, "ParameterItemSet::FindParameter") || !Detail::Fits(id))
        return ParameterItem();
    std::shared_ptr<AParameterItem> item = set->FindParameter(Detail::Wide(id));
    // A miss is no failure (a script may ask whether a parameter exists); using what it gave is.
    if (!item)
        return ParameterItem::Missing(id ? id : "");
    return ParameterItem(item, m_Lease);
}

// The argument's type picks the overload and thereby the stored type: 2.0 makes a double
// parameter, 2 an int one that AsDouble refuses.
ParameterItem ParameterItemSet::CreateParameter(const char* id, double value)
{
    return Create<AGenericValueT<double, AdNumericTrait<double, 3>>>(
        *this, "ParameterItemSet::CreateParameter", id, value);
}

ParameterItem ParameterItemSet::CreateParameter(const char* id, int value)
{
    return Create<AGenericValueT<int, AdNumericTrait<int, 1>>>(*this, "ParameterItemSet::CreateParameter", id,
                                                               value);
}

ParameterItem ParameterItemSet::CreateParameter(const char* id, const char* value)
{
    // The value is checked here because Wide runs before Create is entered; Create itself checks
    // only the id.
    if (!Detail::Fits(value))
        return ParameterItem();
    return Create<AGenericValueT<std::wstring, AdStringTrait>>(*this, "ParameterItemSet::CreateParameter", id,
                                                               Detail::Wide(value));
}

ParameterIterator ParameterItemSet::GetParameterIterator()
{
    // Checked here as well as in the iterator's constructor, so that the report names the method
    // the caller used.
    if (!API_HELD(Live(), "ParameterItemSet::GetParameterIterator"))
        return ParameterIterator();
    return ParameterIterator(*this);
}

// Returns a shared pointer, so a caller that stores it keeps the set alive while working on it.
std::shared_ptr<AParameterItemSet> ParameterItemSet::Live() const
{
    return m_Lease.HasEnded() ? std::shared_ptr<AParameterItemSet>() : m_pImpl;
}

} // namespace API
} // namespace Zymora
