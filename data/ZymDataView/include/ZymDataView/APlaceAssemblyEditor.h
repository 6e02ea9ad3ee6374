// APlaceAssemblyEditor: places instances of a packed assembly on the ground plane, one per left click.
#pragma once

#include <ZymDataView/APlaceEditorBase.h>

#include <ZymCoreData/AObjectId.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AGroupSceneNode;
class AUndoTransaction;

// As APlaceEditor, for an assembly: the undo step "Add Assembly" is opened before the file is merged
// into the document, so aborting it without any click takes the whole merge back; the preview is a
// group holding the assembly's scene node, and every click adds an assembly instance.
class APlaceAssemblyEditor : public APlaceEditorBase
{
public:
    explicit APlaceAssemblyEditor(const std::wstring& path);
    ~APlaceAssemblyEditor() override;

    static const AClassId& GetClassId();
    const AClassId& GetRuntimeClassId() const override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;
    int OnChar(AContextEvent& event) override;

    const std::wstring& GetTypeName() const { return m_TypeName; }
    AObjectId GetTypeElementId() const { return m_TypeElementId; }
    const std::shared_ptr<AGroupSceneNode>& GetPreviewNode() const { return m_pPreviewNode; }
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
    std::shared_ptr<AGroupSceneNode> m_pPreviewNode;
    double m_TurnAngle;
    std::unique_ptr<AUndoTransaction> m_pTransaction;
    // The document's id counter when the open step began.
    AObjectId m_StepCounter;
};

} // namespace ZymCore
