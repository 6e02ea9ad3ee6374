// View3d: the 3D view of a document in a host's own window, driven by the window's mouse and keys.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/ContextEvent.h>
#include <ZymoraFoundation/Document.h>

#include <memory>

namespace ZymCore
{
class ADocument;
class AView;
} // namespace ZymCore

namespace Zymora
{
namespace API
{

// Empty until Create. Copies share the view and copy the document given to Initialize. Calls other
// than Create and GetDocument on an empty wrapper post the nil-object message and give the neutral
// result (false or 0). A host calls Destroy before its window goes. The view keeps the document it
// shows alive as long as the wrapper lives.
class View3d : public APIObject<std::shared_ptr<ZymCore::AView>>
{
public:
    View3d();
    View3d(const View3d& other);
    View3d& operator=(const View3d& other);
    ~View3d() override;

    // A new 3D view; a view held before is released.
    void Create();
    // Keeps the document, binds the view to the window (a ZymCore::AWindowHandle, the render core's
    // AWindowRecord*) and shows the document with the orbit editor running. False, showing nothing,
    // when the renderer cannot draw into the window.
    bool Initialize(void* window, const Document& document);
    // Shows another document; GetDocument still gives the one given to Initialize.
    void SetDocument(const Document& document);
    const Document& GetDocument() const;

    // Draws a frame when one was asked for.
    void UpdateView();
    void ComputeBBox();
    void Resize(int width, int height);
    void Destroy();
    void SetStandardView(unsigned int view);
    // Runs a view command by its name; false when none bears it or it does not run.
    bool ExecuteCommand(const char* name);
    // Starts placing the component file interactively.
    bool PlaceComponent(const char* file);

    // The editors' answers, unchanged.
    int OnLButtonDown(ContextEvent& event);
    int OnLButtonUp(ContextEvent& event);
    int OnRButtonDown(ContextEvent& event);
    int OnRButtonUp(ContextEvent& event);
    int OnMouseWheel(ContextEvent& event);
    int OnKeyDown(ContextEvent& event);
    int OnKeyUp(ContextEvent& event);
    int OnChar(ContextEvent& event);
    // 1 when the editors ask for the view to be drawn, otherwise 0.
    int OnMouseMove(ContextEvent& event);

private:
    Document m_Document;
    std::shared_ptr<ZymCore::ADocument> m_pShown;
};

} // namespace API
} // namespace Zymora
