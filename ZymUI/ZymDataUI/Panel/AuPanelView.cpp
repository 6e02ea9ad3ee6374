// AuPanelView: a panel follows the view that became active and forgets the one that goes.
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuPanelView.h>
#include <ZymDataUI/AuView.h>

namespace ZymCore
{

// The manager is made before the first panel, so it outlives every panel made after start-up.
AuPanelView::AuPanelView() : m_PanelFlag(0), m_pCurrentView(nullptr)
{
    AuPanelManager::Instance();
}

AuPanelView::AuPanelView(const AuPanelView& other)
    : m_PanelFlag(other.m_PanelFlag), m_pCurrentView(other.m_pCurrentView)
{
}

AuPanelView& AuPanelView::operator=(const AuPanelView& other)
{
    m_PanelFlag = other.m_PanelFlag;
    m_pCurrentView = other.m_pCurrentView;
    return *this;
}

AuPanelView::~AuPanelView()
{
    AuPanelManager::Instance().RemoveDockingPanel(this);
}

void AuPanelView::OnUpdatePanel(AuPanelView* /*sender*/, long hint, wxObject* object)
{
    if (hint == HintViewActivated)
    {
        if (object == static_cast<wxObject*>(m_pCurrentView))
            return;
        m_pCurrentView = dynamic_cast<AuView*>(object);
        OnActiveNewView();
    }
    else if (hint == HintViewClosing)
    {
        if (object == nullptr || object != static_cast<wxObject*>(m_pCurrentView))
            return;
        m_pCurrentView = nullptr;
        OnActiveNewView();
    }
}

void AuPanelView::OnActiveNewView() {}

} // namespace ZymCore
