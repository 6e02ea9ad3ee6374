// APlaceEditorBase: the common base of the placement editors: the model path, the reactor, loading.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymDataView/APlaceReactor.h>
#include <ZymDataView/AViewEditor.h>

#include <AMath/Vector3.h>

#include <functional>
#include <memory>
#include <string>

namespace ZymCore
{

class AAssemblyElement;
class ADocument;
class AGeometryElement;
class AInstanceElement;
class ASceneManager;
class ASceneNode;
class AUndoTransaction;

// Lists no parameters and accepts every parameter change without acting; the right button's
// release finishes the editor; finishing and aborting clean up node layer 1. The ground plane is
// z = 0; a pixel whose pick ray does not meet it ahead of its origin has no ground point.
class APlaceEditorBase : public AViewEditor
{
public:
    explicit APlaceEditorBase(const std::wstring& path);
    ~APlaceEditorBase() override;

    static const AClassId& GetClassId();
    const AClassId& GetRuntimeClassId() const override;

    // The editor owns the reactor from now on; a null one removes it.
    void SetReactor(std::unique_ptr<APlaceReactor> reactor);
    APlaceReactor* GetReactor() const { return m_pReactor.get(); }
    const std::wstring& GetModelPath() const { return m_ModelPath; }

    // The packed model of the path, in no document: empty unless the path ends in exactly ".zsmm"
    // and the file loads ("Failed to load Model!" when it does not). An element without a name or
    // named "ProGeom" takes the file's base name: the text after the last '/' or '\' up to the last
    // point. With `regenerate`, the element is regenerated with geometry and style (6).
    std::shared_ptr<AGeometryElement> LoadComponent(bool regenerate);
    // The assembly of the packed assembly file merged into the view's document: empty unless the
    // path ends in exactly ".zsam" and the file loads and merges.
    std::shared_ptr<AAssemblyElement> LoadAssembly();

    void ListParameters(std::shared_ptr<AParameterItemSet>& set, int kind) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item, int kind) override;
    int OnLButtonUp(AContextEvent& event) override;
    int OnRButtonDown(AContextEvent& event) override;
    int OnRButtonUp(AContextEvent& event) override;
    int OnKeyDown(AContextEvent& event) override;
    int OnChar(AContextEvent& event) override;
    int OnKeyUp(AContextEvent& event) override;

protected:
    int OnStart() override;
    int OnFinish() override;
    int OnAbort() override;
    int OnRestart() override;
    // Empties node layer 1, requests a draw, answers DrawFlag | HandledFlag.
    virtual int CleanUp();

    // Where the pick ray through the event's pixel (truncated) meets the ground plane; false when it
    // does not meet it ahead of its origin, or the view has no camera or window.
    bool GroundPoint(const AContextEvent& event, AMath::Vector3& point) const;
    // Tells the reactor, if any, of the placed instance.
    void NotifyPlaced(const std::shared_ptr<AInstanceElement>& instance);
    // Ends the transaction, aborting its open step. When that leaves no element above `counter`, the
    // document's id counter as the step began, the counter goes back to it: the document is then as
    // it was before the step, its saved text included.
    void AbortOpenStep(std::unique_ptr<AUndoTransaction>& transaction, AObjectId counter);
    // Aborts the open step, then opens a new one named `name`, `counter` taking the document's id
    // counter as it begins.
    void OpenStep(ADocument* document, const std::wstring& name,
                  std::unique_ptr<AUndoTransaction>& transaction, AObjectId& counter);
    // Shows the preview in node layer 1, once.
    static void ShowPreview(ASceneManager* scene, const std::shared_ptr<ASceneNode>& preview);
    // With the middle button down the view moves; otherwise the first point is taken and the preview
    // follows the ground point, turned by `angle` degrees. Answers as OnMouseMove does.
    int MovePreview(AContextEvent& event, ASceneNode& preview, double angle);
    // Space turns `angle` by 45 degrees (360 is 0 again).
    static int TurnOnSpace(const AContextEvent& event, double& angle);
    // Adds the instance `make` builds, named `name`, at the ground point turned by `angle` degrees,
    // tells the reactor, commits the open step and opens the next; without a document, an open step
    // or a ground point it adds nothing and builds nothing.
    int PlaceOnGround(AContextEvent& event, const std::wstring& name, double angle,
                      std::unique_ptr<AUndoTransaction>& transaction, AObjectId& counter,
                      const std::function<std::shared_ptr<AInstanceElement>()>& make);

private:
    void _internal_test_super() override {}

    std::wstring m_ModelPath;
    std::unique_ptr<APlaceReactor> m_pReactor;
};

} // namespace ZymCore
