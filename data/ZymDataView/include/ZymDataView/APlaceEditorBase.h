// APlaceEditorBase: the common base of the placement editors: the model path, the reactor, loading.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymDataView/APlaceReactor.h>
#include <ZymDataView/AViewEditor.h>

#include <AMath/Vector3.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AAssemblyElement;
class AGeometryElement;
class AInstanceElement;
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

private:
    void _internal_test_super() override {}

    std::wstring m_ModelPath;
    std::unique_ptr<APlaceReactor> m_pReactor;
};

} // namespace ZymCore
