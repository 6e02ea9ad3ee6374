// AParameterPropertyFunctor: the table from a value type code to its property functor.
#pragma once

#include <ZymCoreService/TSingleton.h>
#include <ZymUICore/PropertyFunctor.h>

#include <map>

namespace ZymCore
{

// Holds exactly the entries of the codes 2, 3, 1, 4, 17, 18, 5, 8, 11, 10 and 19 (AValue::AValueType);
// a value type without an entry cannot be shown or edited. Properties: int and object id as integer
// properties, bool as a check, double as a float property, string, vector, quaternion and connection
// point as text, colour as a colour property (red, green and blue; a colour given there is opaque),
// file and folder paths as properties whose button asks the file dialog service. Numbers, vectors
// "x y z" and quaternions "x y z w" are shown in the classic number form with every digit a number
// needs to read back as itself; a text must be exactly three finite numbers for a vector and four
// for a quaternion, nothing else. A new quaternion parameter is the identity, a new colour opaque
// black.
class AParameterPropertyFunctor : public TSingleton<AParameterPropertyFunctor>
{
public:
    AParameterPropertyFunctor();
    AParameterPropertyFunctor(const AParameterPropertyFunctor& other)
        : TSingleton(), m_Functors(other.m_Functors)
    {
    }
    AParameterPropertyFunctor& operator=(const AParameterPropertyFunctor& other)
    {
        m_Functors = other.m_Functors;
        return *this;
    }

    // A copy of the functor of the code; an invalid one when there is none.
    PropertyFunctor Find(int code) const;

private:
    std::map<int, PropertyFunctor> m_Functors;
};

extern template class TSingleton<AParameterPropertyFunctor>;

} // namespace ZymCore
