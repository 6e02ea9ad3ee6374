// The fixture of the move, copy and rotate editor tests: a bound view over a recording window whose
// orthographic camera maps pixels to known world offsets, and instances that count their rebuilds.
#pragma once

#include "DataViewTestUtil.h"

#include <ZymDataCore/AGeometryElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>

#include <string>
#include <vector>

namespace ZymTest
{

// A box instance that counts its regenerations.
class CountingBox : public ASceneNodeInstanceElement
{
public:
    void Regenerate(unsigned int hints) override
    {
        ++regenerations;
        ASceneNodeInstanceElement::Regenerate(hints);
    }
    int regenerations = 0;
};

// A geometry type shown as one box of 100 by 100 by 100 from its origin.
class BoxGeometry : public AGeometryElement
{
protected:
    std::shared_ptr<AEntity> CreateEntity(AModelContext& context) override;
};

// A 200 by 200 pixel view of a box document. From above (the default) the world origin is at pixel
// (100, 100), +x points right and +y up the window; from the side (LookAlongX) +y points right and
// +z up. Either way one pixel is two world units.
class EditorViewTest : public CommandTest
{
protected:
    EditorViewTest();
    ~EditorViewTest() override;

    // Orthographic camera from the eye towards the origin, 400 world units across the window.
    void LookFrom(const AMath::Vector3& eye);
    void LookAlongX() { LookFrom(AMath::Vector3(1000, 0, 0)); }

    // A counting box added as the document UI adds components, in an undo step "Add" that is then
    // forgotten, so the undo list holds only what the editors record.
    std::shared_ptr<CountingBox> AddBox(const AMath::Vector3& at, const std::wstring& name = L"");
    // The selection becomes the nodes of the instances, in this order, duplicates kept.
    void SelectNodes(const std::vector<std::shared_ptr<AInstanceElement>>& instances);

    // The editor is pushed on the view's manager, as an editor command does.
    void Push(const std::shared_ptr<AEditor>& editor) { Manager().PushEditor(editor); }
    // Events through the manager.
    int Move(double x, double y, uint32_t flags = 0);
    int Down(double x, double y, uint32_t flags = AContextEvent::LeftButton);
    int Up(double x, double y);
    int RightUp(double x, double y);
    // Hover, press, drag through the middle and release: the whole gesture.
    int Drag(double x0, double y0, double x1, double y1);

    // The undo steps recorded (a step keeps no name of its own).
    size_t Steps() const { return boxes.document.GetUndoManager()->GetUndoList().size(); }
    // The changes the last undo step holds; -1 without a step.
    int LastStepItems() const;
    void Undo() { boxes.document.GetUndoManager()->Undo(); }

    AEditorMgr& Manager() { return *view->GetEditorMgr(); }
    ASceneManager& Scene() { return *view->GetSceneManager(); }
    const ASceneManager::NodeList& Overlay() { return Scene().GetNodes(ASceneManager::OverlayLayer); }
    // The overlay node at the index, cast to the kind asked for (empty when absent or another kind).
    template <class T> std::shared_ptr<T> OverlayNode(size_t index)
    {
        const ASceneManager::NodeList& nodes = Overlay();
        if (index >= nodes.size())
            return nullptr;
        auto at = nodes.begin();
        std::advance(at, index);
        return std::dynamic_pointer_cast<T>(*at);
    }

    ScopedRecordingService service;
    BoxDocument boxes;
    std::unique_ptr<AView3d> view;
};

// "x y z" with each component rounded to three decimals.
std::string Text(const AMath::Vector3& v);

} // namespace ZymTest
