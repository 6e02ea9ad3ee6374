// The placement editor manager: which placement editor a packed file gets, and pushing it.
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AValue.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataView/ACommandRoute.h>
#include <ZymDataView/AConnect2Editor.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/APlaceAssemblyEditor.h>
#include <ZymDataView/APlaceAssemblyReactor.h>
#include <ZymDataView/APlaceEditor.h>
#include <ZymDataView/APlaceEditorManager.h>
#include <ZymDataView/AStartEndEditor.h>
#include <ZymDataView/AView.h>

namespace ZymCore
{

// Turns a file path into the editor that runs on top of a view's editor stack. Both public loads
// end in OnLoadComponent and differ only in whether a reactor for an assembly goes with the
// editor. The path decides between the assembly editor and a model load, and a loaded model's own
// parameter then picks the editor. The running editor is aborted only once its successor is built,
// so a failed load leaves it in place. If the new editor does not stay on top after the push, the
// earlier command is run again.
template class TSingleton<APlaceEditorManager>;

namespace
{

// The editor a packed model asks for through its "PlaceMethod" parameter. Only a string value can
// choose: a shared file may hold anything under that name.
std::shared_ptr<APlaceEditorBase> EditorForModel(const AProceduralElement& model, const std::wstring& path)
{
    typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
    const std::shared_ptr<AParameterItem> method = model.GetParameter(L"PlaceMethod");
    const std::shared_ptr<AValue> value = method ? method->GetValue() : nullptr;
    // The type tag is checked before the cast. A missing parameter, a null value or a value of
    // another type all leave text null, which leads to APlaceEditor below.
    const auto* text = value && value->GetType() == AValue::VT_STRING
                           ? dynamic_cast<const StringValue*>(value.get())
                           : nullptr;
    // The match is exact, case included: "startend" would fall through to APlaceEditor.
    if (text && text->GetValue() == L"StartEnd")
        return std::make_shared<AStartEndEditor>(path);
    if (text && text->GetValue() == L"Connect2#")
        return std::make_shared<AConnect2Editor>(path);
    return std::make_shared<APlaceEditor>(path);
}

} // namespace

bool APlaceEditorManager::LoadComponentByEditor(AView* view, const std::wstring& path)
{
    return OnLoadComponent(view, path, nullptr);
}

// The id is resolved before anything else happens: a null view, a view without a document, or an
// id that is not an assembly returns false with the running editor untouched.
bool APlaceEditorManager::LoadComponentByPlaceEditor(AView* view, const std::wstring& path,
                                                     AObjectId assembly)
{
    ADocument* document = view ? view->GetDocument() : nullptr;
    std::shared_ptr<AAssemblyElement> element =
        document ? std::dynamic_pointer_cast<AAssemblyElement>(document->FindElement(assembly)) : nullptr;
    if (!element)
        return false;
    return OnLoadComponent(view, path, std::make_unique<APlaceAssemblyReactor>(element));
}

bool APlaceEditorManager::OnLoadComponent(AView* view, const std::wstring& path,
                                          std::unique_ptr<APlaceReactor> reactor)
{
    ALog::Instance().Output(L"[Command] Place " + path);
    // A view without a document counts as no manager, so the one assertion below covers a null
    // view too.
    AEditorMgr* manager = view && view->GetDocument() ? view->GetEditorMgr() : nullptr;
    if (!AcAssert::Assert(manager != nullptr, "View is NULL!", __FILE__, __LINE__))
        return false;

    std::shared_ptr<APlaceEditorBase> editor;
    // The text is looked for anywhere in the path and with its case, not just at the end.
    if (path.find(L".zsmm") == std::wstring::npos)
    {
        editor = std::make_shared<APlaceAssemblyEditor>(path);
    }
    else
    {
        AProceduralElemSerializer serializer;
        const std::shared_ptr<AProceduralElement> model = serializer.Load(path);
        if (!AcAssert::Assert(model != nullptr, "Failed to load Model!", __FILE__, __LINE__))
            return false;
        // The model is read only for its parameter; the editor receives the path, not the loaded
        // model.
        editor = EditorForModel(*model, path);
    }
    // The reactor has to be in place before the push, because the editor may start inside
    // PushEditor.
    editor->SetReactor(std::move(reactor));

    manager->AbortEditor();
    const unsigned int previous = manager->GetLastCommandId();
    manager->PushEditor(editor);
    if (manager->TopEditor() == editor)
        return true;

    // The editor refused to start and is gone: bring back the mode it replaced, as finishing would.
    const std::shared_ptr<AViewContext> context = view->GetViewContext();
    ACommandRoute& route = ACommandRoute::Instance();
    // Zero means there is no command to repeat, so the default runs at once. With 7, command 7 is
    // tried first and the default follows only if the route returns false for it.
    if (previous == 0 || !route.OnCommand(previous, context))
        route.OnCommand(manager->GetDefaultCommand(), context);
    // Still false when the earlier mode came back: the result tells whether the placement is
    // running.
    return false;
}

} // namespace ZymCore
