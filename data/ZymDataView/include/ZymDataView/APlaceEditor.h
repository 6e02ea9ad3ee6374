// APlaceEditor: places instances of a packed model on the ground plane, one per left click.
#pragma once

#include <ZymDataView/APlaceEditorBase.h>

#include <ZymCoreData/AObjectId.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AEntitySceneNode;
class AUndoTransaction;

// OnStart loads the model as a new type element of the document inside an open undo step "Add
// Component" and shows its entity, half-transparent yellow, as a preview in node layer 1 that
// follows the cursor on the ground plane. Each left click adds an instance of the type at the
// ground point, turned about +Z by the turn angle, and commits the step, opening the next one; a
// click whose ray misses the ground adds nothing. Space turns by 45 degrees (360 is 0 again).
// Destroying the editor aborts the open step: without any click that takes the type back.
class APlaceEditor : public APlaceEditorBase
{
public:
    explicit APlaceEditor(const std::wstring& path);
    ~APlaceEditor() override;

    static const AClassId& GetClassId();
    const AClassId& GetRuntimeClassId() const override;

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
    // Clean up, then take back what the open step holds.
    int OnFinish() override;
    int OnAbort() override;

private:
    void _internal_test_super() override {}

    std::wstring m_TypeName;
    AObjectId m_TypeElementId;
    std::shared_ptr<AEntitySceneNode> m_pPreviewNode;
    double m_TurnAngle;
    std::unique_ptr<AUndoTransaction> m_pTransaction;
    // The document's id counter when the open step began.
    AObjectId m_StepCounter;
};

} // namespace ZymCore
