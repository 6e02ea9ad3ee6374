// APlaceEditor: places instances of a packed model on the ground plane, one per left click.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/APlaceEditorBase.h>

#include <ZymCoreData/AObjectId.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AEntitySceneNode;
class AGeometryElement;

// OnStart loads the model as a new type element of the document inside an open undo step "Add
// Component" and shows its entity, half-transparent yellow, as a preview in node layer 1 that
// follows the cursor on the ground plane. Each left click adds an instance of the type at the
// ground point, turned about +Z by the turn angle, and commits the step, opening the next one; a
// click whose ray misses the ground adds nothing. Space turns by 45 degrees (360 is 0 again). A click
// after Delete or Undo took the type away first loads it again in a fresh step (the editor finishes
// when it cannot). Finishing or aborting aborts the open step: without any click that takes the type
// back.
class APlaceEditor : public APlaceEditorBase
{
    ZYM_OBJECT_IDENTITY(APlaceEditor, APlaceEditorBase)

public:
    explicit APlaceEditor(const std::wstring& path);
    ~APlaceEditor() override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
    int OnChar(AContextEvent& event) override;

    const std::wstring& GetTypeName() const { return m_TypeName; }
    AObjectId GetTypeElementId() const { return m_TypeElementId; }
    const std::shared_ptr<AEntitySceneNode>& GetPreviewNode() const { return m_pPreviewNode; }
    double GetTurnAngle() const { return m_TurnAngle; }

protected:
    // Answers AbortFlag with "Failed to load type!" or "Failed to create entity!".
    int OnStart() override;

private:
    std::wstring m_TypeName;
    AObjectId m_TypeElementId;
    std::shared_ptr<AGeometryElement> m_pType;
    std::shared_ptr<AEntitySceneNode> m_pPreviewNode;
    double m_TurnAngle;
};

} // namespace ZymCore
