// AMoveEditor: moves the selected instances along an arrow of the axes widget or freely on the ground.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

#include <memory>

namespace ZymCore
{

namespace SelectionDrag
{
struct Session;
}

// States: 0 picks (the clicked node replaces the selection), 1 holds the selection and shows the
// widget at the minimum corner of its world box, 2 drags. While dragging, the selected nodes show a
// second time, translucent and offset; releasing moves every held instance by the same offset in one
// undo step "Move" and keeps the selection for the next drag. The guide nodes live in node layer 1
// between OnStart and CleanUp.
class AMoveEditor : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(AMoveEditor, AViewEditor)

public:
    AMoveEditor();
    ~AMoveEditor() override;

    // Lists nothing: the property grid stays empty while the editor is on top.
    void ListParameters(std::shared_ptr<AParameterItemSet>& set, int kind) override;

    int OnLButtonDown(AContextEvent& event) override;
    // Only a drag commits; a release at the press pixel moves nothing.
    int OnLButtonUp(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
    // Drops the selection and goes back to picking; the editor stays.
    int OnRButtonUp(AContextEvent& event) override;

    // Takes the guide nodes out of node layer 1, empties the selection and the held instances; state 0.
    virtual int CleanUp();
    // Holds the instances of the selection; false when nothing is selected.
    bool GetSelectedNodes();

protected:
    int OnStart() override;
    int OnFinish() override;
    int OnAbort() override;

private:
    std::unique_ptr<SelectionDrag::Session> m_pDrag;
};

} // namespace ZymCore
