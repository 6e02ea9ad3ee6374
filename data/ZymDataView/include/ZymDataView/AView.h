// AView: the abstract view of one document in one window, as the UI hosts and the scripting API hold it.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymVizCore/AWindowRecord.h>

#include <memory>
#include <set>

namespace ZymCore
{

class ADBView;
class ADocument;
class AEditorMgr;
class AViewContext;

// Owns its editor manager and shares its view context with the manager and every editor; the view
// must outlive every use of its context. CreateView makes the one concrete view, a 3D view.
class AView
{
public:
    AView();
    AView(const AView&) = delete;
    AView& operator=(const AView&) = delete;
    virtual ~AView();

    static AView* CreateView();

    virtual void SetDocument(ADocument* document);
    virtual ADBView* GetDBView() const;
    // Binds the view to an on-screen window; the record is borrowed.
    virtual bool Initialize(AWindowHandle window);
    virtual void Destroy() = 0;
    // Renders a frame when one was requested since the last.
    virtual void Draw();
    // Renders a frame whether requested or not.
    virtual void Redraw();
    virtual void OnSize(int width, int height);
    virtual void SetStdView(unsigned int view) = 0;
    virtual void Select(const std::set<AObjectId>& ids) = 0;
    // Asks for a frame at the next Draw.
    virtual void RequestDraw();

    ADocument* GetDocument() const { return m_pDocument; }
    AEditorMgr* GetEditorMgr() const { return m_pEditorMgr.get(); }
    std::shared_ptr<AViewContext> GetViewContext() { return m_pViewContext; }

protected:
    std::unique_ptr<AEditorMgr> m_pEditorMgr;
    ADocument* m_pDocument;
    std::shared_ptr<AViewContext> m_pViewContext;
};

} // namespace ZymCore
