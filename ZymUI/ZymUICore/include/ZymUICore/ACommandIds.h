// ACommandIds: the names and numbers of the application's commands, one table for every library.
#pragma once

#include <string>

namespace ZymCore
{

// Each entry has a name, under which its command object is registered with the command manager, and
// a number, which ribbon buttons, menus and accelerators send. Every string equals its member's own
// name. Undo and Redo keep the classic Edit Undo and Edit Redo numbers 57643 and 57644 (not wx's
// wxID_UNDO and wxID_REDO); every other number lies in 6000-6052, where 6008, 6030, 6035, 6041, 6045, 6047
// and 6050 are kept free for the ribbon's own texts. The strings exist once this library has loaded, before
// the start-up code of any library that links it.
class ACommandIds
{
public:
    ACommandIds() = delete;

    static const std::wstring Undo;
    static const std::wstring Redo;
    static const std::wstring Select;
    static const std::wstring SelectByClick;
    static const std::wstring SelectByRect;
    static const std::wstring SelectVertex;
    static const std::wstring SelectEdge;
    static const std::wstring SelectFace;
    static const std::wstring SelectNode;
    static const std::wstring ContinuousOrbit;
    static const std::wstring ConstrainedOrbit;
    static const std::wstring Pan;
    static const std::wstring ZoomRealtime;
    static const std::wstring ZoomWindow;
    static const std::wstring Fit;
    static const std::wstring Walk;
    static const std::wstring FrontView;
    static const std::wstring BackView;
    static const std::wstring TopView;
    static const std::wstring BottomView;
    static const std::wstring LeftView;
    static const std::wstring RightView;
    static const std::wstring ISOView;
    static const std::wstring OrthoView;
    static const std::wstring Delete;
    static const std::wstring Group;
    static const std::wstring Ungroup;
    static const std::wstring Paint;
    static const std::wstring Move;
    static const std::wstring Rotate;
    static const std::wstring Scale;
    static const std::wstring Image;
    static const std::wstring Copy;
    static const std::wstring AlignX;
    static const std::wstring AlignY;
    static const std::wstring NewProceduralElem;
    static const std::wstring Parameters;
    static const std::wstring RunScript;
    static const std::wstring PropertyWindow;
    static const std::wstring ScriptWindow;
    static const std::wstring OutputWindow;
    static const std::wstring ProjectWindow;
    static const std::wstring LibraryWindow;
    static const std::wstring VizEdge;
    static const std::wstring VizFace;
    static const std::wstring VizMaterial;
    static const std::wstring VizAnnotation;
    static const std::wstring ShowWorkplane;

    static constexpr int UndoId = 57643;
    static constexpr int RedoId = 57644;
    static constexpr int SelectId = 6000;
    static constexpr int SelectByClickId = 6020;
    static constexpr int SelectByRectId = 6021;
    static constexpr int SelectVertexId = 6016;
    static constexpr int SelectEdgeId = 6017;
    static constexpr int SelectFaceId = 6018;
    static constexpr int SelectNodeId = 6019;
    static constexpr int ContinuousOrbitId = 6002;
    static constexpr int ConstrainedOrbitId = 6001;
    static constexpr int PanId = 6003;
    static constexpr int ZoomRealtimeId = 6004;
    static constexpr int ZoomWindowId = 6005;
    static constexpr int FitId = 6006;
    static constexpr int WalkId = 6007;
    static constexpr int FrontViewId = 6009;
    static constexpr int BackViewId = 6010;
    static constexpr int TopViewId = 6011;
    static constexpr int BottomViewId = 6012;
    static constexpr int LeftViewId = 6013;
    static constexpr int RightViewId = 6014;
    static constexpr int ISOViewId = 6015;
    static constexpr int OrthoViewId = 6040;
    static constexpr int DeleteId = 6022;
    static constexpr int GroupId = 6023;
    static constexpr int UngroupId = 6024;
    static constexpr int PaintId = 6026;
    static constexpr int MoveId = 6027;
    static constexpr int RotateId = 6028;
    static constexpr int ScaleId = 6029;
    static constexpr int ImageId = 6025;
    static constexpr int CopyId = 6031;
    static constexpr int AlignXId = 6052;
    static constexpr int AlignYId = 6051;
    static constexpr int NewProceduralElemId = 6032;
    static constexpr int ParametersId = 6033;
    static constexpr int RunScriptId = 6034;
    static constexpr int PropertyWindowId = 6036;
    static constexpr int ScriptWindowId = 6037;
    static constexpr int OutputWindowId = 6038;
    static constexpr int ProjectWindowId = 6039;
    static constexpr int LibraryWindowId = 6048;
    static constexpr int VizEdgeId = 6042;
    static constexpr int VizFaceId = 6043;
    static constexpr int VizMaterialId = 6044;
    static constexpr int VizAnnotationId = 6049;
    static constexpr int ShowWorkplaneId = 6046;
};

} // namespace ZymCore
