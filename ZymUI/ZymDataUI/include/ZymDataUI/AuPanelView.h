// AuPanelView: the side of a docking panel that follows the active view and hears the panel broadcasts.
#pragma once

class wxObject;

namespace ZymCore
{

class AuView;

// Used as a second base of a pane. The derived pane sets its bit of the UI settings' panel mask; the
// manager calls the panel only while that bit is set. A panel leaves the panel manager when it is
// destroyed, so the manager never calls a pane that is gone.
class AuPanelView
{
public:
    // The hints of the broadcasts: a view became active, a view is being destroyed.
    enum Hint
    {
        HintViewClosing = 100,
        HintViewActivated = 101
    };

    AuPanelView();
    AuPanelView(const AuPanelView& other);
    AuPanelView& operator=(const AuPanelView& other);
    virtual ~AuPanelView();

    unsigned int GetPanelFlag() const { return m_PanelFlag; }
    AuView* GetCurrentView() const { return m_pCurrentView; }

    // Hint 101: an object that is not the current view becomes it (null when it is no AuView), then
    // OnActiveNewView. Hint 100: the current view, when it is the object, becomes null, then
    // OnActiveNewView. Other hints: nothing.
    virtual void OnUpdatePanel(AuPanelView* sender, long hint, wxObject* object);
    // Called after the current view changed; nothing in the base.
    virtual void OnActiveNewView();

protected:
    // The panel's bit: project 1, library 2, properties 4, output 8, object 16, script 32.
    unsigned int m_PanelFlag;
    // The view the panel follows; not owned.
    AuView* m_pCurrentView;
};

} // namespace ZymCore
