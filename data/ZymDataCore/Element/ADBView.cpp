// ADBView: the database view's visible ids, state, aspect, renumbering and XML form.
#include <ZymDataCore/ADBView.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>

namespace ZymCore
{

// Holds what a database view stores: the ids of its visible elements, a view state and an aspect,
// which are copied, assigned and serialized together.
ZYM_OBJECT_IDENTITY_IMPL(ADBView, L"ADBView")
ZYM_OBJECT_SERIALIZE_IMPL(ADBView)

template <class ZymStream> void ADBView::SerializeMembers(ZymStream& stream)
{
    SerializeSet(stream, L"m_VisElemIds", &m_VisElemIds);
    SerializePointer(stream, ZYM_XML_NAME(L"m_ViewState"), &m_ViewState);
    SerializeMember(stream, ZYM_XML_NAME(L"m_ViewAspect"), &m_ViewAspect);
}

ADBView::ADBView() : m_ViewAspect(0) {}

ADBView::ADBView(const ADBView& other)
    : AElement(other), m_VisElemIds(other.m_VisElemIds), m_ViewState(other.m_ViewState),
      m_ViewAspect(other.m_ViewAspect)
{
}

ADBView& ADBView::operator=(const ADBView& other)
{
    AElement::operator=(other);
    m_VisElemIds = other.m_VisElemIds;
    m_ViewState = other.m_ViewState;
    m_ViewAspect = other.m_ViewAspect;
    return *this;
}

ADBView::~ADBView() {}

// Builds the new set aside, so that an id already renumbered is not looked up again, and drops
// each id the map does not name: {3, 4} with only 3 to 9 becomes {9}.
void ADBView::RemapElementId(const std::map<AObjectId, AObjectId>& idMap)
{
    std::set<AObjectId> remapped;
    for (const AObjectId& id : m_VisElemIds)
    {
        const auto found = idMap.find(id);
        if (found != idMap.end())
            remapped.insert(found->second);
    }
    m_VisElemIds.swap(remapped);
}

// Adds nothing to the context, so the visible ids are not reported as relations.
void ADBView::GetRelations(ARelationContext& context) {}

} // namespace ZymCore
