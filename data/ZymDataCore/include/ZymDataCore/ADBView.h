// ADBView: a view record stored in the document: the elements a view shows, its state and aspect.
#pragma once

#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AViewState.h>

#include <cstdint>
#include <set>

namespace ZymCore
{

// Every new document holds one, listed in the database view table. A database view has only the
// base parameters and reports no relation. The XML form adds the element "ADBView" holding
// m_VisElemIds, m_ViewState and m_ViewAspect.
class ADBView : public AElement
{
    ZYM_OBJECT(ADBView, AElement)

public:
    ADBView();
    ADBView(const ADBView& other);
    ADBView& operator=(const ADBView& other);
    ~ADBView() override;

    void AddInstance(AObjectId id) { m_VisElemIds.insert(id); }
    void RemoveInstance(AObjectId id) { m_VisElemIds.erase(id); }
    const std::set<AObjectId>& GetAllInstance() const { return m_VisElemIds; }

    const AViewState& GetViewState() const { return m_ViewState; }
    AViewState& GetViewStateForWrite() { return m_ViewState; }
    int GetViewAspect() const { return m_ViewAspect; }
    void SetViewAspect(int aspect) { m_ViewAspect = aspect; }

    // Renumbers the visible ids through the old-to-new map. An id the map does not hold is dropped:
    // in the document the view now belongs to, that number would name another element.
    void RemapElementId(const std::map<AObjectId, AObjectId>& idMap) override;

    using AElement::GetRelations;
    // Reports nothing; the document and the regeneration graph call the const form.
    virtual void GetRelations(ARelationContext& context);

private:
    std::set<AObjectId> m_VisElemIds;
    AViewState m_ViewState;
    int32_t m_ViewAspect;
};

} // namespace ZymCore
