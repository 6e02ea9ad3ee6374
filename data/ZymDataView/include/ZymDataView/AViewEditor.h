// AViewEditor: the base of every concrete editor: middle-button panning and wheel zooming of the camera.
#pragma once

#include <ZymCoreData/AClassId.h>
#include <ZymDataView/AEditor.h>

#include <AMath/Vector2.h>

#include <memory>

namespace ZymCore
{

class ACameraOperator;

// Owns a camera operator bound, whenever it is used, to the camera and viewport of the editor's
// view. Subclasses call these handlers first. The last point is the position of the first
// event the editor receives until a handler stores another, so a middle-button drag that starts
// without a press does not jump.
class AViewEditor : public AEditor
{
public:
    AViewEditor();
    ~AViewEditor() override;

    static const AClassId& GetClassId();
    virtual const AClassId& GetRuntimeClassId() const;

    // Stores the context and points the camera operator at its camera and viewport.
    void SetViewContext(const std::shared_ptr<AViewContext>& context) override;
    // Remembers the point.
    int OnLButtonDown(AContextEvent& event) override;
    // With the middle button held: pans by the move since the last point (whole pixels, truncated
    // toward zero), remembers the point, requests a draw and answers DrawFlag | HandledFlag.
    int OnMouseMove(AContextEvent& event) override;
    // Zooms by the wheel delta about the cursor, requests a draw and answers DrawFlag | HandledFlag.
    int OnMouseWheel(AContextEvent& event) override;

    // The editor's camera operator, pointed at the camera and viewport the view has at the call.
    ACameraOperator* GetCameraOp() const;

protected:
    // With the middle button held the view pans as OnMouseMove does and the answer is true: the
    // editors that handle mouse moves themselves give the middle button to the view first.
    bool PanWithMiddleButton(AContextEvent& event);
    // Stores the event's position as the last point when none is stored yet.
    void TakeFirstPoint(const AContextEvent& event);
    // Stores the event's position as the last point.
    void SetLastPoint(const AContextEvent& event);

    AMath::Vector2 m_LastPoint;
    bool m_HasLastPoint;

private:
    virtual void _internal_test_super() {}

    std::unique_ptr<ACameraOperator> m_pCameraOp;
};

} // namespace ZymCore
