// The editor manager: the editor stack of a view and the dispatch of its input.
#include <ZymCoreService/AcAssert.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/AEditor.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>

#include <cmath>

namespace ZymCore
{

AEditorMgr::AEditorMgr()
    : m_LastCommandId(NoCommand), m_CurCommandId(NoCommand), m_DefaultCommandId(NoCommand)
{
}

AEditorMgr::~AEditorMgr() {}

void AEditorMgr::Initialize(const std::shared_ptr<AViewContext>& context)
{
    m_pViewContext = context;
}

// The back of the vector is the top of the stack; an empty stack gives an empty pointer, which
// callers must test.
std::shared_ptr<AEditor> AEditorMgr::TopEditor() const
{
    return m_Editors.empty() ? std::shared_ptr<AEditor>() : m_Editors.back();
}

void AEditorMgr::PushEditor(const std::shared_ptr<AEditor>& editor)
{
    if (!AcAssert::Assert(editor != nullptr, "Editor is NULL!", __FILE__, __LINE__))
        return;
    if (!AcAssert::Assert(m_pViewContext != nullptr, "View Context is NULL", __FILE__, __LINE__))
        return;
    // The caller's pointer may be the only other share, and OnStart may end the editor.
    std::shared_ptr<AEditor> held = editor;
    // The context is set and the editor is on the stack before Start runs, because OnStart may use
    // the view and may call back into this manager, which then has to find this editor on top.
    held->SetViewContext(m_pViewContext);
    m_CurCommandId = held->GetId();
    m_Editors.push_back(held);
    const int answer = held->Start();
    // An abort request wins over a draw request; AbortEditor draws by itself if the editor's abort
    // answer asks for it.
    if (answer & AEditor::AbortFlag)
        AbortEditor();
    else if (answer & AEditor::DrawFlag)
        DrawView();
}

// Takes the top off without calling the editor. AbortEditor and FinishEditor notify it first and
// then come here.
void AEditorMgr::PopEditor()
{
    if (!m_Editors.empty())
        m_Editors.pop_back();
    m_CurCommandId = NoCommand;
}

void AEditorMgr::AbortEditor()
{
    if (m_Editors.empty())
        return;
    // This share keeps the editor alive while its own Abort runs, even if that call takes it off
    // the stack.
    std::shared_ptr<AEditor> top = m_Editors.back();
    // Remembers the aborted command, so that ResumeMode can offer it to the route again after a
    // later finish.
    m_LastCommandId = top->GetId();
    const int answer = top->Abort();
    // OnAbort may have changed the stack; pop only the editor that was aborted.
    if (!m_Editors.empty() && m_Editors.back() == top)
        PopEditor();
    if (answer & AEditor::DrawFlag)
        DrawView();
}

// Aborts from the top down, so each editor still has the ones below it on the stack while it
// cleans up.
void AEditorMgr::ClearAllEditors()
{
    while (!m_Editors.empty())
    {
        const size_t before = m_Editors.size();
        AbortEditor();
        // An editor whose OnAbort pushed another keeps the stack from shrinking; stop rather
        // than loop for ever.
        if (m_Editors.size() >= before)
            break;
    }
}

// Unlike AbortEditor, this leaves m_LastCommandId alone and always goes on to ResumeMode, even
// when the stack was empty.
void AEditorMgr::FinishEditor()
{
    if (!m_Editors.empty())
    {
        std::shared_ptr<AEditor> top = m_Editors.back();
        const int answer = top->Finish();
        if (!m_Editors.empty() && m_Editors.back() == top)
            PopEditor();
        if (answer & AEditor::DrawFlag)
            DrawView();
    }
    ResumeMode();
}

void AEditorMgr::ResumeMode()
{
    // The route may clear this stack and push; keep the context alive over the call.
    std::shared_ptr<AViewContext> context = m_pViewContext;
    ACommandRoute& route = ACommandRoute::Instance();
    // The default command is tried only when there is no last command or the route does not accept
    // it.
    if (m_LastCommandId != 0 && route.OnCommand(m_LastCommandId, context))
        return;
    route.OnCommand(m_DefaultCommandId, context);
}

void AEditorMgr::DrawView()
{
    AView* view = m_pViewContext ? m_pViewContext->GetView() : nullptr;
    if (view)
        view->Draw();
}

// With exactFinish the answer must equal FinishFlag; without it the bit is enough. An answer of
// FinishFlag | DrawFlag therefore finishes the editor after a mouse button event, but after a key
// event it only draws.
int AEditorMgr::Dispatch(Handler handler, AContextEvent& event, bool canFinish, bool exactFinish)
{
    // A handler may finish, abort or clear editors, this one included: hold it for the call.
    std::shared_ptr<AEditor> editor = TopEditor();
    if (!editor)
        return 0;
    const int answer = ((*editor).*handler)(event);
    const bool finish =
        canFinish && (exactFinish ? answer == AEditor::FinishFlag : (answer & AEditor::FinishFlag) != 0);
    // Finishing may pop this editor and start another command, so the draw below shows the state
    // after that change.
    if (finish)
        FinishEditor();
    if (answer & AEditor::DrawFlag)
        DrawView();
    return answer;
}

// Drops the event with answer 0 when a coordinate is NaN, infinite or further than PixelReach from
// zero. Editors convert these doubles to int pixels, and converting a value that int cannot hold
// is undefined.
int AEditorMgr::DispatchPointer(Handler handler, AContextEvent& event, bool canFinish)
{
    const auto onWindow = [](double v) { return std::isfinite(v) && std::fabs(v) <= PixelReach; };
    if (!onWindow(event.x) || !onWindow(event.y))
        return 0;
    return Dispatch(handler, event, canFinish, false);
}

int AEditorMgr::OnLButtonDown(AContextEvent& event)
{
    return DispatchPointer(&AEditor::OnLButtonDown, event, true);
}

int AEditorMgr::OnLButtonUp(AContextEvent& event)
{
    return DispatchPointer(&AEditor::OnLButtonUp, event, true);
}

int AEditorMgr::OnMouseMove(AContextEvent& event)
{
    // Moves and wheel turns pass false for canFinish, so a FinishFlag in their answers does not
    // end the editor; button events pass true.
    return DispatchPointer(&AEditor::OnMouseMove, event, false);
}

int AEditorMgr::OnRButtonDown(AContextEvent& event)
{
    return DispatchPointer(&AEditor::OnRButtonDown, event, true);
}

int AEditorMgr::OnRButtonUp(AContextEvent& event)
{
    return DispatchPointer(&AEditor::OnRButtonUp, event, true);
}

int AEditorMgr::OnMouseWheel(AContextEvent& event)
{
    return DispatchPointer(&AEditor::OnMouseWheel, event, false);
}

int AEditorMgr::OnKeyDown(AContextEvent& event)
{
    // Other keys take the normal dispatch. Escape is handled below, since it may end the whole
    // stack and not just the top editor.
    if (event.keyCode != AContextEvent::KeyEscape)
        return Dispatch(&AEditor::OnKeyDown, event, true, true);
    std::shared_ptr<AEditor> editor = TopEditor();
    // An answer of exactly HandledFlag means the editor has used Escape itself and the stack
    // stays. Another answer, such as HandledFlag | DrawFlag, or an empty stack leads to
    // ClearAllEditors.
    if (editor && editor->OnKeyDown(event) == AEditor::HandledFlag)
        return 0;
    ClearAllEditors();
    return 0;
}

int AEditorMgr::OnKeyUp(AContextEvent& event)
{
    // The answer serves only to finish or draw inside Dispatch; the caller gets 0 in each case.
    Dispatch(&AEditor::OnKeyUp, event, true, true);
    return 0;
}

int AEditorMgr::OnChar(AContextEvent& event)
{
    Dispatch(&AEditor::OnChar, event, true, true);
    return 0;
}

} // namespace ZymCore
