// APlaceAssemblyEditor: places instances of a packed assembly on the ground plane, one per left click.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/APlaceEditorBase.h>

#include <ZymCoreData/AObjectId.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AAssemblyElement;
class AGroupSceneNode;

// As APlaceEditor, for an assembly: the undo step "Add Assembly" is opened before the file is merged
// into the document, so aborting it without any click takes the whole merge back; the preview is a
// group holding the assembly's scene node, and every click adds an assembly instance.
class APlaceAssemblyEditor : public APlaceEditorBase
{
    ZYM_OBJECT_IDENTITY(APlaceAssemblyEditor, APlaceEditorBase)

public:
    explicit APlaceAssemblyEditor(const std::wstring& path);
    ~APlaceAssemblyEditor() override;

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

private:
    std::wstring m_TypeName;
    AObjectId m_TypeElementId;
    std::shared_ptr<AAssemblyElement> m_pType;
    std::shared_ptr<AGroupSceneNode> m_pPreviewNode;
    double m_TurnAngle;
};

} // namespace ZymCore
