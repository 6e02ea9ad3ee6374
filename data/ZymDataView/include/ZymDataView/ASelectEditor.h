// ASelectEditor: selection by pointing: the node under the cursor is pre-selected, a left click commits it.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

namespace ZymCore
{

// Every mouse move makes the nearest node under the cursor the pre-selection (selected layer 1). A
// left click commits the pre-selection of the last move: it replaces the selection, or with Ctrl is
// appended to it; then ASelectElementEvent announces the element ids of the selection (records
// numbered by a pick, with a scene node), also when there are none. No pick is made at the click.
// A middle-button move pans instead of picking; the wheel zooms.
class ASelectEditor : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ASelectEditor, AViewEditor)

public:
    ASelectEditor();
    ~ASelectEditor() override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
};

} // namespace ZymCore
