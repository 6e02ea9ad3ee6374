// ABuilderParamNames: the texts of the builder parameter ids.
#include <ZymGeomData/ABuilderParamNames.h>

namespace ZymCore
{

// Defines the ids that tell a builder which of its parameters an item carries;
// ABooleanMethod::OnChangeParameter, for one, compares the item's id with Boolean::Method. An id
// is distinct only within its own builder: Line, Arc and Fan all use "Start". The strings are
// built during static initialisation, so a global in another source file must not read them from
// its own initialiser.
const std::wstring Vertex::Position(L"Position");

const std::wstring Line::StartPoint(L"Start");
const std::wstring Line::EndPoint(L"End");

const std::wstring Arc::StartPoint(L"Start");
const std::wstring Arc::EndPoint(L"End");
const std::wstring Arc::CenterPoint(L"Center");

const std::wstring Arc3Pts::StartPoint(L"Start");
const std::wstring Arc3Pts::EndPoint(L"End");
const std::wstring Arc3Pts::MiddlePoint(L"Middle");

const std::wstring Arch::StartPoint(L"Start");
const std::wstring Arch::EndPoint(L"End");
const std::wstring Arch::MiddlePoint(L"Middle");
const std::wstring Arch::Filled(L"Filled");

const std::wstring Fan::CenterPoint(L"Center");
const std::wstring Fan::StartPoint(L"Start");
const std::wstring Fan::EndPoint(L"End");
const std::wstring Fan::Filled(L"Filled");

const std::wstring Circle::Center(L"Center");
const std::wstring Circle::Direction(L"Direction");
const std::wstring Circle::Radius(L"Radius");
const std::wstring Circle::Filled(L"Filled");

const std::wstring Ellipse::Center(L"Center");
const std::wstring Ellipse::Direction(L"Direction");
// Spaces and case are part of an id: "Major Radius" would not match.
const std::wstring Ellipse::MajorRadius(L"Major radius");
const std::wstring Ellipse::MinorRadius(L"Minor radius");
const std::wstring Ellipse::Filled(L"Filled");

// The id is "Points", whatever the constant's spelling; Polyline and Spline use the same text.
const std::wstring Polygon::Vertics(L"Points");
const std::wstring Polygon::Filled(L"Filled");

const std::wstring Polyline::Vertics(L"Points");

const std::wstring Spline::Vertics(L"Points");

const std::wstring Import::FileURL(L"File");

// The item with this id carries an integer, which ABooleanMethod range-checks only when it builds.
const std::wstring Boolean::Method(L"Operation");

const std::wstring Chamfer::Dis1(L"Distance 1");
const std::wstring Chamfer::Dis2(L"Distance 2");

const std::wstring Fillet::Radius(L"Radius");

const std::wstring Extrude::Height(L"Height");
const std::wstring Extrude::Direction(L"Direction");

// These ids include "Axis", so an item with Extrude's "Direction" does not match here.
const std::wstring Revol::Position(L"Axis point");
const std::wstring Revol::Direction(L"Axis direction");
const std::wstring Revol::Angle(L"Angle");

const std::wstring Transform::Translate(L"Translation");
const std::wstring Transform::Scale(L"Scale");
const std::wstring Transform::Rotation(L"Rotation");

} // namespace ZymCore
