// AViewState: the view state's filters and XML form.
#include <ZymDataCore/AViewState.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Keeps a view's pick filter and display filter and carries both through copying and the stream.
// Each starts at 15, so a new state has equal filters until one is changed or loaded.
ZYM_OBJECT_IDENTITY_IMPL(AViewState, L"AViewState")
ZYM_OBJECT_SERIALIZE_IMPL(AViewState)

template <class ZymStream> void AViewState::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_PickFilter"), &m_PickFilter);
    SerializeMember(stream, ZYM_XML_NAME(L"m_DisplayFilter"), &m_DisplayFilter);
}

AViewState::AViewState() : m_PickFilter(15), m_DisplayFilter(15) {}

AViewState::AViewState(const AViewState& other)
    : AObject(other), m_PickFilter(other.m_PickFilter), m_DisplayFilter(other.m_DisplayFilter)
{
}

AViewState& AViewState::operator=(const AViewState& other)
{
    m_PickFilter = other.m_PickFilter;
    m_DisplayFilter = other.m_DisplayFilter;
    return *this;
}

AViewState::~AViewState() {}

} // namespace ZymCore
