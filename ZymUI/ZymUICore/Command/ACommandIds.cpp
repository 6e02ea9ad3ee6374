// ACommandIds: the command name strings, built when the library loads.
#include <ZymUICore/ACommandIds.h>

namespace ZymCore
{

// Gives each command a constant wide string that spells its member's name exactly. The strings are
// objects built at run time in the order they stand here, and C++ sets no order between them and
// the static objects of other source files. A static table elsewhere whose constructor copies one
// of them may therefore run before it is built, while code that runs after static initialisation
// can read them freely. The text is the value that comparisons and lookups see, so editing a
// literal changes the key although code using the member still compiles.
const std::wstring ACommandIds::Undo = L"Undo";
const std::wstring ACommandIds::Redo = L"Redo";
const std::wstring ACommandIds::Select = L"Select";
// Select is the start of this name and of the five after it, so a test for a command has to
// compare whole strings, not prefixes.
const std::wstring ACommandIds::SelectByClick = L"SelectByClick";
const std::wstring ACommandIds::SelectByRect = L"SelectByRect";
const std::wstring ACommandIds::SelectVertex = L"SelectVertex";
const std::wstring ACommandIds::SelectEdge = L"SelectEdge";
const std::wstring ACommandIds::SelectFace = L"SelectFace";
const std::wstring ACommandIds::SelectNode = L"SelectNode";
const std::wstring ACommandIds::ContinuousOrbit = L"ContinuousOrbit";
const std::wstring ACommandIds::ConstrainedOrbit = L"ConstrainedOrbit";
const std::wstring ACommandIds::Pan = L"Pan";
const std::wstring ACommandIds::ZoomRealtime = L"ZoomRealtime";
const std::wstring ACommandIds::ZoomWindow = L"ZoomWindow";
const std::wstring ACommandIds::Fit = L"Fit";
const std::wstring ACommandIds::Walk = L"Walk";
const std::wstring ACommandIds::FrontView = L"FrontView";
const std::wstring ACommandIds::BackView = L"BackView";
const std::wstring ACommandIds::TopView = L"TopView";
const std::wstring ACommandIds::BottomView = L"BottomView";
const std::wstring ACommandIds::LeftView = L"LeftView";
const std::wstring ACommandIds::RightView = L"RightView";
// The capitals matter: std::wstring compares case-sensitively, so L"IsoView" would not match.
const std::wstring ACommandIds::ISOView = L"ISOView";
const std::wstring ACommandIds::OrthoView = L"OrthoView";
const std::wstring ACommandIds::Delete = L"Delete";
const std::wstring ACommandIds::Group = L"Group";
const std::wstring ACommandIds::Ungroup = L"Ungroup";
const std::wstring ACommandIds::Paint = L"Paint";
const std::wstring ACommandIds::Move = L"Move";
const std::wstring ACommandIds::Rotate = L"Rotate";
const std::wstring ACommandIds::Scale = L"Scale";
const std::wstring ACommandIds::Image = L"Image";
const std::wstring ACommandIds::Copy = L"Copy";
const std::wstring ACommandIds::AlignX = L"AlignX";
const std::wstring ACommandIds::AlignY = L"AlignY";
const std::wstring ACommandIds::NewProceduralElem = L"NewProceduralElem";
const std::wstring ACommandIds::Parameters = L"Parameters";
const std::wstring ACommandIds::RunScript = L"RunScript";
const std::wstring ACommandIds::PropertyWindow = L"PropertyWindow";
const std::wstring ACommandIds::ScriptWindow = L"ScriptWindow";
const std::wstring ACommandIds::OutputWindow = L"OutputWindow";
const std::wstring ACommandIds::ProjectWindow = L"ProjectWindow";
const std::wstring ACommandIds::LibraryWindow = L"LibraryWindow";
const std::wstring ACommandIds::VizEdge = L"VizEdge";
const std::wstring ACommandIds::VizFace = L"VizFace";
const std::wstring ACommandIds::VizMaterial = L"VizMaterial";
const std::wstring ACommandIds::VizAnnotation = L"VizAnnotation";
const std::wstring ACommandIds::ShowWorkplane = L"ShowWorkplane";

} // namespace ZymCore
