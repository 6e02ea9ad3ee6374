// AEditorMgr: a view's stack of editors: hands input to the top editor and acts on its answers.
#pragma once

#include <deque>
#include <memory>

namespace ZymCore
{

class AContextEvent;
class AEditor;
class AViewContext;

// The top of the stack is the only editor that receives events. Command ids are all ones
// (NoCommand) until an editor sets them. Handlers may push, finish or abort editors re-entrantly:
// the manager holds its own share of the editor it called until the answer has been acted on.
class AEditorMgr
{
public:
    static constexpr unsigned int NoCommand = 0xFFFFFFFFu;

    AEditorMgr();
    AEditorMgr(const AEditorMgr&) = delete;
    AEditorMgr& operator=(const AEditorMgr&) = delete;
    // Releases the editors without calling them; the view clears the stack before.
    virtual ~AEditorMgr();

    void Initialize(const std::shared_ptr<AViewContext>& context);
    const std::shared_ptr<AViewContext>& GetViewContext() const { return m_pViewContext; }

    // Empty when the stack is.
    std::shared_ptr<AEditor> TopEditor() const;
    size_t GetEditorCount() const { return m_Editors.size(); }
    // Starts the editor on top of the stack. A null editor asserts "Editor is NULL!", a manager
    // without context "View Context is NULL"; neither changes anything. An OnStart answer with the
    // AbortFlag bit removes the editor again; otherwise the DrawFlag bit draws the view.
    void PushEditor(const std::shared_ptr<AEditor>& editor);
    // Finishes the top editor, then returns to the resting mode (ResumeMode).
    void FinishEditor();
    // Aborts the top editor; its id becomes the last command id.
    void AbortEditor();
    // Aborts every editor from the top down; the last command id ends as the bottom editor's id.
    void ClearAllEditors();
    // Runs the last command id through the command route; when that is 0 or does not run, the
    // default command id, whose answer is not looked at.
    void ResumeMode();

    // A mouse or wheel event at a position no window has (x or y not finite, or beyond PixelReach
    // from the origin) reaches no editor and answers 0: the editors turn positions into whole pixels
    // and camera motion.
    int OnLButtonDown(AContextEvent& event);
    int OnLButtonUp(AContextEvent& event);
    int OnMouseMove(AContextEvent& event);
    int OnRButtonDown(AContextEvent& event);
    int OnRButtonUp(AContextEvent& event);
    int OnMouseWheel(AContextEvent& event);
    // Escape (27): unless the top editor answers exactly HandledFlag, every editor is cleared; 0.
    int OnKeyDown(AContextEvent& event);
    // Answer 0.
    int OnKeyUp(AContextEvent& event);
    int OnChar(AContextEvent& event);

    // The farthest a cursor position may lie from the window origin, in pixels; the difference of
    // two such positions still fits an int.
    static constexpr double PixelReach = 1 << 30;

    unsigned int GetLastCommandId() const { return m_LastCommandId; }
    unsigned int GetCurCommandId() const { return m_CurCommandId; }
    unsigned int GetDefaultCommand() const { return m_DefaultCommandId; }
    void SetDefaultCommand(unsigned int id) { m_DefaultCommandId = id; }

protected:
    void PopEditor();

private:
    typedef int (AEditor::*Handler)(AContextEvent&);
    // Calls the handler of the top editor and acts on its answer: finishes on any FinishFlag bit
    // (`exactFinish`: only on an answer of exactly FinishFlag), then draws on the DrawFlag bit.
    int Dispatch(Handler handler, AContextEvent& event, bool canFinish, bool exactFinish);
    // Dispatch of a mouse or wheel event; one at no window position answers 0.
    int DispatchPointer(Handler handler, AContextEvent& event, bool canFinish);
    void DrawView();

    std::deque<std::shared_ptr<AEditor>> m_Editors;
    std::shared_ptr<AViewContext> m_pViewContext;
    unsigned int m_LastCommandId;
    unsigned int m_CurCommandId;
    unsigned int m_DefaultCommandId;
};

} // namespace ZymCore
