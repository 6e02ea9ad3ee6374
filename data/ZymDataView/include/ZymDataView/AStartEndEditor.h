// AStartEndEditor: places components defined by a start and an end point clicked on the ground plane.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymDataView/APlaceEditorBase.h>

#include <ZymCoreData/AObjectId.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ZymCore
{

class ALineNode;

// Each component gets a fresh type element loaded from the model (unregenerated) inside an open undo
// step "Add". The first click starts a rubber band at its ground point; moves stretch it, Shift
// keeping it parallel to X or Y (Y on a tie); the second click writes the band's start and end into
// the type's "$StartPt" and "$EndPt" through its SetParameter, adds an instance of it at the origin,
// commits the step and starts over with the next type element. When that next model does not load,
// the click finishes the editor, so no later click can write into a placed component's type.
// Destroying the editor aborts the open step, which takes back the type no instance uses.
class AStartEndEditor : public APlaceEditorBase
{
    ZYM_OBJECT_IDENTITY(AStartEndEditor, APlaceEditorBase)

public:
    explicit AStartEndEditor(const std::wstring& path);
    ~AStartEndEditor() override;

    int OnLButtonDown(AContextEvent& event) override;
    int OnMouseMove(AContextEvent& event) override;

    // 0 while waiting for the start point, 1 while waiting for the end point.
    int32_t GetStep() const { return m_Step; }
    const std::shared_ptr<ALineNode>& GetLineNode() const { return m_pLineNode; }
    AObjectId GetTypeElementId() const { return m_TypeElementId; }

protected:
    // Answers AbortFlag with "Failed to load model!".
    int OnStart() override;

private:
    int32_t m_Step;
    std::shared_ptr<ALineNode> m_pLineNode;
    AObjectId m_TypeElementId;
};

} // namespace ZymCore
