// AView3d: the 3D view: a document's instances in a scene, drawn on request into a render window.
#pragma once

#include <ZymCoreService/AEventHandle.h>
#include <ZymDataView/AView.h>

#include <memory>

namespace ZymCore
{

class AAddElementEvent;
class ACloseDocumentEvent;
class ADBView;
class AInstanceElement;
class ALoadDocumentEvent;
class ARemoveElementEvent;
class ARenderWindow;
class ASceneManager;
class AUpdateDocumentEvent;
class AUpdateElementEvent;

// Keeps node layer 0 of its scene manager in step with the instances its database view lists, and
// selected layer 0 as the selection, through the document events; events of other documents are
// ignored. Changes only count draw requests; Draw renders one frame when at least one is pending.
// A removed instance leaves the database view, the scene and both selected layers. A closed
// document leaves nothing in layer 0 or the selected layers, and its editors are cleared and the
// resting mode restarted. Binding another document clears the editors first, since they hold ids
// and open undo steps of the old one. The scene box is what layer 0 shows now: an update of elements
// or of the document (a run, a property edit, undo, redo) and a removal compute it again, since a
// regeneration changes the boxes of nodes already in the layer.
class AView3d : public AView
{
public:
    AView3d();
    ~AView3d() override;

    void SetDocument(ADocument* document) override;
    ADBView* GetDBView() const override;
    // Needs the render service "RenderServiceGL" ("Render Service is NULL!" otherwise). The answer
    // is the new window's own Initialize; the window stays bound when that fails.
    bool Initialize(AWindowHandle window) override;
    // Stops the events, clears the editors (which may still draw), destroys the window and forgets
    // the document.
    void Destroy() override;
    void Draw() override;
    void Redraw() override;
    void OnSize(int width, int height) override;
    // Without a window only the camera moves; the viewport it would read is the operator's default.
    void SetStdView(unsigned int view) override;
    // The selection becomes the instances of the ids (others are skipped); raises the selection
    // event with all the ids and draws at once.
    void Select(const std::set<AObjectId>& ids) override;
    void RequestDraw() override;

    virtual void OnAddElement(AAddElementEvent& event);
    virtual void OnRemoveElement(ARemoveElementEvent& event);
    virtual void OnUpdateElements(AUpdateElementEvent& event);
    virtual void OnLoadDocument(ALoadDocumentEvent& event);
    virtual void OnCloseDocument(ACloseDocumentEvent& event);
    virtual void OnUpdateDocument(AUpdateDocumentEvent& event);

    // Binds the document's database view of the id and rebuilds node layer 0 from it.
    void SetDBView(AObjectId id);
    const std::shared_ptr<ARenderWindow>& GetRenderWindow() const { return m_pRenderWindow; }
    ASceneManager* GetSceneManager() const { return m_pSceneManager.get(); }
    // Pending draw requests.
    int GetDrawCount() const { return m_DrawCount; }

protected:
    // Adds the instance's scene node to node layer 0 and counts a draw request.
    void AddInstance(const std::shared_ptr<AInstanceElement>& instance);

private:
    // Binds the first database view of the document; the messages' line numbers differ by caller.
    void BindFirstDBView(int tableLine, int emptyLine);
    // Drops every record of the scene node of the id from both selected layers.
    void Unselect(AObjectId id);
    void Disconnect();

    std::shared_ptr<ARenderWindow> m_pRenderWindow;
    std::unique_ptr<ASceneManager> m_pSceneManager;
    std::shared_ptr<ADBView> m_pDBView;
    int m_DrawCount;
    AEventHandle m_AddElementHandle;
    AEventHandle m_RemoveElementHandle;
    AEventHandle m_UpdateElementsHandle;
    AEventHandle m_LoadDocumentHandle;
    AEventHandle m_CloseDocumentHandle;
    AEventHandle m_UpdateDocumentHandle;
};

} // namespace ZymCore
