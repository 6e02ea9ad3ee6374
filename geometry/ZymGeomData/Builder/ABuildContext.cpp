// ABuildContext: construction and copying of the build context.
#include <ZymGeomData/ABuildContext.h>

#include <ZymCoreData/AParameterItemSet.h>

namespace ZymCore
{

ABuildContext::ABuildContext() {}

ABuildContext::ABuildContext(const ABuildContext& other) : m_pParameterSet(other.m_pParameterSet) {}

ABuildContext& ABuildContext::operator=(const ABuildContext& other)
{
    m_pParameterSet = other.m_pParameterSet;
    return *this;
}

ABuildContext::~ABuildContext() {}

} // namespace ZymCore
