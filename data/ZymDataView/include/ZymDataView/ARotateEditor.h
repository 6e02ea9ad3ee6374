// ARotateEditor: the editor of the Rotate command: moves the selected instances as the move editor
// does and shows the line through the widget along the arrow under the cursor.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

#include <memory>

namespace ZymCore
{

class ALineNode;

namespace SelectionDrag
{
struct Session;
}

// States as the move editor's: 0 picks, 1 holds the selection with the widget shown, 2 drags. Only
// translations change; no rotation is read or written. A right-button release ends the editor and
// leaves the selection as it is. The guide nodes live in node layer 1 between OnStart and CleanUp.
class ARotateEditor : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ARotateEditor, AViewEditor)

public:
    ARotateEditor();
    ~ARotateEditor() override;

    int OnLButtonDown(AContextEvent& event) override;
    // Only a drag commits, in one undo step "Move"; a release at the press pixel moves nothing.
    int OnLButtonUp(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
    // Answers FinishFlag.
    int OnRButtonUp(AContextEvent& event) override;

    // Takes the guide nodes out of node layer 1; the selection and the held instances stay.
    virtual int CleanUp();
    // Holds the instances of the selection; false when nothing is selected.
    bool GetSelectedNodes();

protected:
    int OnStart() override;
    int OnFinish() override;
    int OnAbort() override;

private:
    std::unique_ptr<SelectionDrag::Session> m_pDrag;
    std::shared_ptr<ALineNode> m_pAxisLine;
};

} // namespace ZymCore
