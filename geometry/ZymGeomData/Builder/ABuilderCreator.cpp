// ABuilderCreator: the name a builder creator serves.
#include <ZymGeomData/ABuilderCreator.h>

namespace ZymCore
{

ABuilderCreator::ABuilderCreator(const std::wstring& name) : m_Name(name) {}

ABuilderCreator::ABuilderCreator(const ABuilderCreator& other) : m_Name(other.m_Name) {}

ABuilderCreator& ABuilderCreator::operator=(const ABuilderCreator& other)
{
    m_Name = other.m_Name;
    return *this;
}

ABuilderCreator::~ABuilderCreator() {}

} // namespace ZymCore
