// AEditor: the base of the interactive editors that receive a view's input through its editor manager.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

class AContextEvent;
class AParameterItem;
class AParameterItemSet;
class AViewContext;

// Every handler answers a word of the result bits: AbortFlag (from OnStart only: the editor is
// removed at once), HandledFlag (the plain answer), FinishFlag (the editor is done; the manager
// returns to the previous mode) and DrawFlag (the manager draws the view now; the editor requested
// the draw first).
class AEditor
{
public:
    enum Result
    {
        AbortFlag = 1,
        HandledFlag = 2,
        FinishFlag = 4,
        DrawFlag = 8
    };

    AEditor();
    AEditor(const AEditor&) = delete;
    AEditor& operator=(const AEditor&) = delete;
    virtual ~AEditor();

    virtual void SetViewContext(const std::shared_ptr<AViewContext>& context);
    // The parameters of the one selected instance (kind 1) or of its type element (kind 2); adds
    // nothing unless exactly one instance is selected.
    virtual void ListParameters(std::shared_ptr<AParameterItemSet>& set, int kind);
    // Sets the item on the one selected instance (kind 1) or its type element (kind 2) and
    // regenerates it, all in one undo step named after the parameter (ParameterStepName). False unless
    // exactly one node is selected; true otherwise, also when no element took the item.
    virtual bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item, int kind);
    // The name of the undo step of one parameter edit: "Modify " and the parameter's caption, or its
    // id when it has none.
    static std::wstring ParameterStepName(const AParameterItem& item);

    virtual int OnLButtonDown(AContextEvent& event);
    virtual int OnLButtonUp(AContextEvent& event);
    virtual int OnMouseMove(AContextEvent& event);
    virtual int OnRButtonDown(AContextEvent& event);
    virtual int OnRButtonUp(AContextEvent& event);
    virtual int OnMouseWheel(AContextEvent& event);
    virtual int OnKeyDown(AContextEvent& event);
    virtual int OnChar(AContextEvent& event);
    virtual int OnKeyUp(AContextEvent& event);

    unsigned int GetId() const { return m_Id; }
    // The command route gives an editor the id of the command that loaded it.
    void SetId(unsigned int id) { m_Id = id; }
    const std::shared_ptr<AViewContext>& GetViewContext() const { return m_pViewContext; }

    int Start() { return OnStart(); }
    int Finish() { return OnFinish(); }
    int Abort() { return OnAbort(); }
    // OnRestart, then OnStart; answers HandledFlag whatever they answered.
    int Restart();

protected:
    virtual int OnStart();
    virtual int OnFinish();
    virtual int OnAbort();
    virtual int OnRestart();

private:
    unsigned int m_Id;
    std::shared_ptr<AViewContext> m_pViewContext;
};

} // namespace ZymCore
