// The parameter classes and the shape classes with their B-rep tools in the Lua binding.
#include "AInitialize.h"
#include "AScriptString.h"

#include <ZymoraFoundation/BrepTools.h>
#include <ZymoraFoundation/ParameterItem.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/TopoShape.h>
#include <ZymoraFoundation/TopoShapeList.h>

#include <luabind/luabind.hpp>

using namespace Zymora::API;

namespace
{

// The plain wrapper test: true when the wrapper holds no core object, without a log message.
template <class T> bool IsEmpty(const T& object)
{
    // Taking the wrapper by const reference lets luabind file each instantiation as a method, with
    // the object as its first argument.
    return object.IsNull();
}

// The methods that take a script's text, each given all of it (AScriptString).
ParameterItem FindParameter(ParameterItemSet& set, Zymora::Lua::AScriptString id)
{
    // A free function can be filed as a method because the object comes first:
    // set:FindParameter(id) arrives here with set as the first argument.
    return set.FindParameter(id.text);
}

// Goes through AScriptString where the other setters of ParameterItem are filed directly, since
// this one takes text.
bool SetString(ParameterItem& item, Zymora::Lua::AScriptString text)
{
    // The result reaches the script, which can test whether the call succeeded.
    return item.SetString(text.text);
}

TopoShape ReadBrepFile(BrepTools& tools, Zymora::Lua::AScriptString path)
{
    // The library spells this method ReadBreapFile; scripts see it as ReadBrepFile, the name it is
    // filed under in InitGeometry.
    return tools.ReadBreapFile(path.text);
}

// MakeBox is overloaded, so its bare address would be ambiguous; these two types select the
// overload in a cast. This one takes a corner, a direction and the three sizes: the origin, (0, 0,
// 1) and (10, 20, 30) give a box from (0, 0, 0) to (10, 20, 30).
typedef TopoShape (BrepTools::*BoxBySize)(const Vector3&, const Vector3&, const Vector3&);
// Takes the two ends of a centre line, then a width and a height. From the origin to (10, 0, 0)
// with 4 and 3, the width is split to both sides of the line, giving a box from (0, -2, 0) to (10,
// 2, 3).
typedef TopoShape (BrepTools::*BoxByEnds)(const Vector3&, const Vector3&, double, double);

} // namespace

namespace Zymora
{
namespace Lua
{

// Neither class gets a constructor, so a script starts from a set that C++ code returns and
// reaches the items through FindParameter.
void AInitializeParameter::InitParameter(lua_State* L)
{
    using luabind::class_;
    // AsColorValue is filed without a setter, so scripts can read a colour parameter but not
    // change it through this class. Vector3 and ColorValue values cross over by the classes that
    // InitMath files, which the state must hold by the time of the call.
    luabind::module(L)[class_<ParameterItemSet>("ParameterItemSet")
                           .def("FindParameter", &FindParameter)
                           .def("IsNull", &IsEmpty<ParameterItemSet>),
                       class_<ParameterItem>("ParameterItem")
                           .def("GetId", &ParameterItem::GetId)
                           .def("IsNull", &IsEmpty<ParameterItem>)
                           .def("AsString", &ParameterItem::AsString)
                           .def("SetString", &SetString)
                           .def("AsInteger", &ParameterItem::AsInteger)
                           .def("SetInteger", &ParameterItem::SetInteger)
                           .def("AsDouble", &ParameterItem::AsDouble)
                           .def("SetDouble", &ParameterItem::SetDouble)
                           .def("AsBoolean", &ParameterItem::AsBoolean)
                           .def("SetBoolean", &ParameterItem::SetBoolean)
                           .def("AsVector3", &ParameterItem::AsVector3)
                           .def("SetVector3", &ParameterItem::SetVector3)
                           .def("AsColorValue", &ParameterItem::AsColorValue)];
}

// TopoShape has no constructor: scripts get shapes from the tools, collect them in a TopoShapeList
// where a tool takes several, and pass them on to further tools.
void AInitializeGeometry::InitGeometry(lua_State* L)
{
    using luabind::class_;
    using luabind::constructor;
    // Both MakeBox overloads share one Lua name, and luabind picks by the arguments: three
    // vectors, or two vectors and two numbers. Angles are not in one unit throughout: Revol takes
    // radians, so math.pi is half a turn, while Rotation and MakeCylinder take degrees, so 90 is a
    // quarter turn.
    luabind::module(L)[class_<BrepTools>("BrepTools")
                           .def(constructor<>())
                           .def("ReadBrepFile", &ReadBrepFile)
                           .def("MakeLine", &BrepTools::MakeLine)
                           .def("MakeCircle", &BrepTools::MakeCircle)
                           .def("MakeEllipse", &BrepTools::MakeEllipse)
                           .def("MakeArc", &BrepTools::MakeArc)
                           .def("MakeArc3Pts", &BrepTools::MakeArc3Pts)
                           .def("MakeSpline", &BrepTools::MakeSpline)
                           .def("MakePolyline", &BrepTools::MakePolyline)
                           .def("MakePolygon", &BrepTools::MakePolygon)
                           .def("MakeMeshShell", &BrepTools::MakeMeshShell)
                           .def("MakeWire", &BrepTools::MakeWire)
                           .def("MakeShell", &BrepTools::MakeShell)
                           .def("MakeSolid", &BrepTools::MakeSolid)
                           .def("MakeCompound", &BrepTools::MakeCompound)
                           .def("MakeFace", &BrepTools::MakeFace)
                           .def("MakeSphere", &BrepTools::MakeSphere)
                           .def("MakeBox", static_cast<BoxBySize>(&BrepTools::MakeBox))
                           .def("MakeBox", static_cast<BoxByEnds>(&BrepTools::MakeBox))
                           .def("MakeCylinder", &BrepTools::MakeCylinder)
                           .def("MakeCone", &BrepTools::MakeCone)
                           .def("BooleanAdd", &BrepTools::BooleanAdd)
                           .def("BooleanCut", &BrepTools::BooleanCut)
                           .def("BooleanCommon", &BrepTools::BooleanCommon)
                           .def("Extrude", &BrepTools::Extrude)
                           .def("Revol", &BrepTools::Revol)
                           .def("Fillet", &BrepTools::Fillet)
                           .def("Chamfer", &BrepTools::Chamfer)
                           .def("MakeLoft", &BrepTools::MakeLoft)
                           .def("Sweep", &BrepTools::Sweep)
                           .def("MakeMirror", &BrepTools::MakeMirror)
                           .def("Translate", &BrepTools::Translate)
                           .def("Scale", &BrepTools::Scale)
                           .def("Rotation", &BrepTools::Rotation)
                           .def("MakeRoad", &BrepTools::MakeRoad),
                       class_<TopoShapeList>("TopoShapeList")
                           .def(constructor<>())
                           .def("Size", &TopoShapeList::Size)
                           .def("Add", &TopoShapeList::Add),
                       class_<TopoShape>("TopoShape")
                           .def("IsNull", &TopoShape::IsNull)
                           .def("GetBBox", &TopoShape::GetBBox)];
}

} // namespace Lua
} // namespace Zymora
