// The fixture of the move, copy and rotate editor tests.
#include "EditorViewFixture.h"

#include <ZymDataCore/AUndoItemGroup.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASelectedNode.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizGeom/AEntityTools.h>

#include <cmath>
#include <cstdio>

namespace ZymTest
{

std::shared_ptr<AEntity> BoxGeometry::CreateEntity(AModelContext&)
{
    return AEntityTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(100, 100, 100));
}

// The window gets its size before the camera is set up, since the pixel positions used by the
// tests rest on 200 by 200 pixels. The final draw puts the first frame behind the tests.
EditorViewTest::EditorViewTest() : view(new AView3d())
{
    view->SetDocument(&boxes.document);
    view->Initialize(nullptr);
    view->OnSize(200, 200);
    LookFrom(AMath::Vector3(0, 0, 1000));
    view->Draw();
}

EditorViewTest::~EditorViewTest()
{
    view.reset();
}

void EditorViewTest::LookFrom(const AMath::Vector3& eye)
{
    AViewport* viewport = view->GetRenderWindow()->GetViewport();
    viewport->SetType(AViewport::PT_ORTHOGRAPHIC);
    // Extents of 50 times a zoom of 8 give 400 world units across 200 pixels, hence two units per
    // pixel. Changing either number shifts the offsets the tests expect.
    viewport->SetExtents(50.0f);
    viewport->SetZoom(8.0f);
    viewport->UpdateProjectionMatrix();
    ACameraOperator(Scene().GetCamera(), viewport).InitializeCamera(eye, AMath::Vector3::ZERO);
}

std::shared_ptr<CountingBox> EditorViewTest::AddBox(const AMath::Vector3& at, const std::wstring& name)
{
    auto box = std::make_shared<CountingBox>();
    box->SetTypeElementId(boxes.typeId);
    box->SetTranslation(at);
    box->SetName(name);
    AUndoTransaction transaction(&boxes.document, L"Add");
    transaction.Start();
    boxes.document.AddElement(box, true);
    transaction.Commit();
    // Forgetting the step and zeroing the counter come after the commit, so neither the adding nor
    // its regenerations show up in what a test measures.
    boxes.document.GetUndoManager()->Clear();
    box->regenerations = 0;
    return box;
}

void EditorViewTest::SelectNodes(const std::vector<std::shared_ptr<AInstanceElement>>& instances)
{
    // Without this the new nodes would join the earlier selection instead of replacing it.
    Scene().ClearSelectedNodes(ASceneManager::SelectionLayer);
    AModelContext context;
    for (const auto& instance : instances)
        Scene().AddSelectedNode(std::make_shared<ASelectedNode>(instance->GetSceneNode(context)),
                                ASceneManager::SelectionLayer);
}

int EditorViewTest::Move(double x, double y, uint32_t flags)
{
    AContextEvent event = MouseAt(x, y, flags);
    return Manager().OnMouseMove(event);
}

int EditorViewTest::Down(double x, double y, uint32_t flags)
{
    AContextEvent event = MouseAt(x, y, flags);
    return Manager().OnLButtonDown(event);
}

int EditorViewTest::Up(double x, double y)
{
    AContextEvent event = MouseAt(x, y);
    return Manager().OnLButtonUp(event);
}

int EditorViewTest::RightUp(double x, double y)
{
    AContextEvent event = MouseAt(x, y);
    return Manager().OnRButtonUp(event);
}

int EditorViewTest::Drag(double x0, double y0, double x1, double y1)
{
    // The hover lets the editor see the pointer before the press. A drag from (60, 140) to (110,
    // 90) then passes (85, 115) with the button held, and the result is the answer to the release.
    Move(x0, y0);
    Down(x0, y0);
    Move((x0 + x1) / 2, (y0 + y1) / 2, AContextEvent::LeftButton);
    Move(x1, y1, AContextEvent::LeftButton);
    return Up(x1, y1);
}

int EditorViewTest::LastStepItems() const
{
    const auto& steps = boxes.document.GetUndoManager()->GetUndoList();
    // A last step that is not a group also yields -1, just like an empty list.
    const auto group = steps.empty() ? nullptr : std::dynamic_pointer_cast<AUndoItemGroup>(steps.back());
    return group ? group->GetSize() : -1;
}

std::string Text(const AMath::Vector3& v)
{
    char text[96];
    // Values under 0.0005 become a plain zero, so -0.0002 prints as "0.000" and not "-0.000",
    // which would break text comparisons.
    auto tidy = [](double value) { return std::fabs(value) < 5e-4 ? 0.0 : value; };
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f", tidy(v.x), tidy(v.y), tidy(v.z));
    return text;
}

} // namespace ZymTest
