// ACopyEditor: places copies of one selected geometry instance on the ground plane.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/AViewEditor.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

class AGroupSceneNode;
class AInstanceElement;
class ALineNode;
class ASceneManager;

// States: 0 picks (the clicked node replaces the selection), 1 holds one instance of a geometry type
// as the source. In state 1 a translucent preview of the type follows the cursor on the plane z = 0
// with a guide line from the anchor (the source, then the last copy); every left click adds a new
// geometry instance "Copy of <name>" there in an undo step "Copy <name>". A cursor whose ray does not
// meet the ground in front of the eye places nothing and leaves the preview where it was. A source
// that Delete or Undo took away is dropped, and the editor picks again. The guide nodes live in node
// layer 1 between OnStart and CleanUp.
class ACopyEditor : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(ACopyEditor, AViewEditor)

public:
    ACopyEditor();
    ~ACopyEditor() override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnLButtonUp(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
    // Drops the selection and goes back to picking; the editor stays.
    int OnRButtonUp(AContextEvent& event) override;

    // Takes the guide nodes out of node layer 1, empties the selection and the preview; state 0. The
    // source stays until the next collection.
    virtual int CleanUp();
    // Takes the one selected instance of a geometry type as the source. With any other selection the
    // answer is false; a single record that does not qualify is unselected.
    bool GetSelectedNodes();

protected:
    int OnStart() override;
    int OnFinish() override;
    int OnAbort() override;

private:
    // True while the document still holds the source and its geometry type. Once Delete or Undo has
    // taken either out, the editor starts over in the pick stage, as a right click does, and the
    // answer is false.
    bool HoldsSource();

    int m_State;
    std::shared_ptr<AInstanceElement> m_pSource;
    std::shared_ptr<AGroupSceneNode> m_pGroup;
    std::shared_ptr<ALineNode> m_pLine;
    ASceneManager* m_pSceneManager;
    AMath::Vector3 m_Anchor;
};

} // namespace ZymCore
