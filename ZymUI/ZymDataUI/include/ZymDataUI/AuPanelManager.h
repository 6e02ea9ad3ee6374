// AuPanelManager: the registered docking panels, their broadcasts, and the way from the properties
// panel to the current product type.
#pragma once

#include <ZymCoreService/TSingleton.h>

#include <list>

class wxObject;

namespace ZymCore
{

class AuPanelView;
struct AuPropertyContext;

// The panels are not owned; the main frame registers its panes when it is built and clears the list
// when it is destroyed, and a panel that is destroyed earlier leaves the list by itself. Every
// document's panel hints reach UpdateAllPanel with no sender. UI thread only.
class AuPanelManager : public TSingleton<AuPanelManager>
{
public:
    typedef std::list<AuPanelView*> PanelList;

    AuPanelManager();
    AuPanelManager(const AuPanelManager& other);
    AuPanelManager& operator=(const AuPanelManager& other);
    virtual ~AuPanelManager();

    // Appends the panel (no check for duplicates); a null panel asserts "Panel is NULL!".
    void AddDockingPanel(AuPanelView* panel);
    // Takes every registration of the panel out of the list.
    void RemoveDockingPanel(AuPanelView* panel);
    // Empties the list; the panels are not deleted.
    void ClearPanels();
    const PanelList& GetPanels() const { return m_Panels; }

    // Calls OnUpdatePanel of every registered panel, in registration order, except the sender and
    // panels whose flag has no bit in the UI settings' panel mask (read once). A panel that a call
    // takes out of the list is not called afterwards.
    void UpdateAllPanel(AuPanelView* sender, long hint, wxObject* object);

    // The current product type lists the context's parameters into its grid.
    void ListParameters(AuPropertyContext& context);
    // The current product type applies the context's changed property.
    void OnParameterChanged(AuPropertyContext& context);
    // Opens the parameter manager on the parameters of the context's element (with property type 3
    // "Assembly": of the product's type element), then lists the element's parameters into the
    // context's grid when it is a parameter grid. A change the user accepted with OK raises the
    // element's property event, which marks its document modified. 1 when the manager was shown; 2
    // when the element is no generic element ("Not GenericElement").
    int OnCallPropertyGridDlg(AuPropertyContext& context);

private:
    PanelList m_Panels;
};

extern template class TSingleton<AuPanelManager>;

} // namespace ZymCore
