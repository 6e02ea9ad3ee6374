// APlaceEditorManager: chooses the placement editor for a packed model or assembly file and pushes it.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymCoreService/TSingleton.h>

#include <memory>
#include <string>

namespace ZymCore
{

class APlaceReactor;
class AView;

// A path holding ".zsmm" anywhere (case-sensitive) is a packed model: its string parameter
// "PlaceMethod" chooses the start-end editor ("StartEnd") or the connection editor ("Connect2#"),
// compared whole and case-sensitively; any other value, a value that is not a string, or no such
// parameter gives plain placement. Every other path is placed as a packed assembly. The current top
// editor is aborted and the new one pushed; its OnStart runs at once.
class APlaceEditorManager : public TSingleton<APlaceEditorManager>
{
public:
    APlaceEditorManager() {}
    APlaceEditorManager(const APlaceEditorManager&) = delete;
    APlaceEditorManager& operator=(const APlaceEditorManager&) = delete;

    // OnLoadComponent without a reactor.
    bool LoadComponentByEditor(AView* view, const std::wstring& path);
    // Places into the view's document and adds each placed instance to the assembly element of the
    // id; false, nothing pushed, when the id names no assembly element of that document.
    bool LoadComponentByPlaceEditor(AView* view, const std::wstring& path, AObjectId assembly);

protected:
    // Writes "[Command] Place <path>" to the log file, then pushes the chosen editor, which takes the
    // reactor. False, the current editor staying: a view without document or editor manager ("View
    // is NULL!"), a model that does not load ("Failed to load Model!"). False as well when the new
    // editor refuses to start: the previous mode is then restarted as finishing an editor does.
    // The reactor never outlives a false answer.
    bool OnLoadComponent(AView* view, const std::wstring& path, std::unique_ptr<APlaceReactor> reactor);
};

extern template class TSingleton<APlaceEditorManager>;

} // namespace ZymCore
