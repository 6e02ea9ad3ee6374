// AParameterPropertyFunctor: the table of the eleven value types that the grid shows.
#include "AuParameterGridCtrlUtil.h"

#include <ZymUICore/AParameterPropertyFunctor.h>

namespace ZymCore
{

// Maps a value type's numeric code to the four functions that create, apply, update and add a
// property of that type. The constructor fills the table once, and the grid looks up a functor by
// the item's value type before it builds, refreshes or stores a row.
template class TSingleton<AParameterPropertyFunctor>;

// Pastes the type into four function names: Bool gives CreateBoolProperty, ApplyBoolProperty,
// UpdateBoolProperty and AddBoolParameter.
#define ZYM_PROPERTY_FUNCTOR(Type)                                                                           \
    PropertyFunctor(&Create##Type##Property, &Apply##Type##Property, &Update##Type##Property,                \
                    &Add##Type##Parameter)

AParameterPropertyFunctor::AParameterPropertyFunctor()
{
    m_Functors[2] = ZYM_PROPERTY_FUNCTOR(Bool);
    m_Functors[3] = ZYM_PROPERTY_FUNCTOR(Double);
    m_Functors[1] = ZYM_PROPERTY_FUNCTOR(Int);
    m_Functors[4] = ZYM_PROPERTY_FUNCTOR(String);
    m_Functors[17] = ZYM_PROPERTY_FUNCTOR(FileUrl);
    m_Functors[18] = ZYM_PROPERTY_FUNCTOR(DirectoryUrl);
    m_Functors[5] = ZYM_PROPERTY_FUNCTOR(ObjectId);
    m_Functors[8] = ZYM_PROPERTY_FUNCTOR(Vector3);
    m_Functors[11] = ZYM_PROPERTY_FUNCTOR(Quaternion);
    m_Functors[10] = ZYM_PROPERTY_FUNCTOR(Colour);
    m_Functors[19] = ZYM_PROPERTY_FUNCTOR(ConnectPoint);
}

#undef ZYM_PROPERTY_FUNCTOR

// An unlisted code yields a default-constructed functor, so callers test IsValid before calling
// through it.
PropertyFunctor AParameterPropertyFunctor::Find(int code) const
{
    const auto found = m_Functors.find(code);
    return found == m_Functors.end() ? PropertyFunctor() : found->second;
}

} // namespace ZymCore
