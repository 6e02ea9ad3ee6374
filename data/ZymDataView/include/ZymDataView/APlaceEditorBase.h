// APlaceEditorBase: the common base of the placement editors: the model path, the reactor, loading.
#pragma once

#include <ZymCoreData/AObject.h>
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
class AElement;
class AGeometryElement;
class AInstanceElement;
class ASceneManager;
class ASceneNode;
class AUndoTransaction;

// Lists no parameters and accepts every parameter change without acting; the right button's
// release finishes the editor; finishing and aborting clean up node layer 1 and take back what the
// open undo step holds. The ground plane is z = 0; a pixel whose pick ray does not meet it ahead of
// the eye has no ground point.
class APlaceEditorBase : public AViewEditor
{
    ZYM_OBJECT_IDENTITY(APlaceEditorBase, AViewEditor)

public:
    explicit APlaceEditorBase(const std::wstring& path);
    ~APlaceEditorBase() override;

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
    // Clean up, then abort the open step (AbortOpenStep).
    int OnFinish() override;
    int OnAbort() override;
    int OnRestart() override;
    // Empties node layer 1, requests a draw, answers DrawFlag | HandledFlag.
    virtual int CleanUp();

    // The view's ground point under the event's pixel, truncated (AViewContext::GroundPoint).
    bool GroundPoint(const AContextEvent& event, AMath::Vector3& point) const;
    // Tells the reactor, if any, of the placed instance.
    void NotifyPlaced(const std::shared_ptr<AInstanceElement>& instance);
    // Ends the transaction, aborting its open step. When that leaves no element above the step
    // counter, the document's id counter as the step began, the counter goes back to it: the
    // document is then as it was before the step, its saved text included.
    void AbortOpenStep();
    // Aborts the open step, then opens a new one named `name`, the step counter taking the document's
    // id counter as it begins.
    void OpenStep(ADocument* document, const std::wstring& name);
    // True while the document holds the type the editor places. Once Delete or Undo has taken it
    // out, the editor starts again (OnStart), loading the type into a fresh step; false when that
    // fails.
    bool KeepType(const std::shared_ptr<AElement>& type);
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
                      const std::function<std::shared_ptr<AInstanceElement>()>& make);

    // The undo step the editor adds to, open from OnStart on, and the document's id counter when the
    // step began.
    std::unique_ptr<AUndoTransaction> m_pTransaction;
    AObjectId m_StepCounter;

private:
    std::wstring m_ModelPath;
    std::unique_ptr<APlaceReactor> m_pReactor;
};

} // namespace ZymCore
