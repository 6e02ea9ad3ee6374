// ABuilderParamNames: the parameter ids through which parameter items set the fields of builders.
#pragma once

#include <string>

namespace ZymCore
{

// One struct per kind of builder. A parameter item sets a builder's field when the item's id equals
// one of these texts exactly; they are the names a user sees for the builder's parameters, so a
// user interface offering builder parameters uses the same texts as item ids. The texts of one
// struct are distinct.

// Read by AVertexSource.
struct Vertex
{
    static const std::wstring Position;

    Vertex& operator=(const Vertex&) { return *this; }
};

// Read by ALineSource.
struct Line
{
    static const std::wstring StartPoint;
    static const std::wstring EndPoint;

    Line& operator=(const Line&) { return *this; }
};

// Read by AArcSource.
struct Arc
{
    static const std::wstring StartPoint;
    static const std::wstring EndPoint;
    static const std::wstring CenterPoint;

    Arc& operator=(const Arc&) { return *this; }
};

// Read by AArc3PtsSource.
struct Arc3Pts
{
    static const std::wstring StartPoint;
    static const std::wstring EndPoint;
    static const std::wstring MiddlePoint;

    Arc3Pts& operator=(const Arc3Pts&) { return *this; }
};

// Read by AArchSource.
struct Arch
{
    static const std::wstring StartPoint;
    static const std::wstring EndPoint;
    static const std::wstring MiddlePoint;
    static const std::wstring Filled;

    Arch& operator=(const Arch&) { return *this; }
};

// Read by AFanSource.
struct Fan
{
    static const std::wstring CenterPoint;
    static const std::wstring StartPoint;
    static const std::wstring EndPoint;
    static const std::wstring Filled;

    Fan& operator=(const Fan&) { return *this; }
};

// Read by ACircleSource.
struct Circle
{
    static const std::wstring Center;
    static const std::wstring Direction;
    static const std::wstring Radius;
    static const std::wstring Filled;

    Circle& operator=(const Circle&) { return *this; }
};

// Read by AEllipseSource.
struct Ellipse
{
    static const std::wstring Center;
    static const std::wstring Direction;
    static const std::wstring MajorRadius;
    static const std::wstring MinorRadius;
    static const std::wstring Filled;

    Ellipse& operator=(const Ellipse&) { return *this; }
};

// Read by APolygonSource.
struct Polygon
{
    static const std::wstring Vertics;
    static const std::wstring Filled;

    Polygon& operator=(const Polygon&) { return *this; }
};

// Read by APolylineSource.
struct Polyline
{
    static const std::wstring Vertics;

    Polyline& operator=(const Polyline&) { return *this; }
};

// Read by ASplineSource.
struct Spline
{
    static const std::wstring Vertics;

    Spline& operator=(const Spline&) { return *this; }
};

// Read by AImportBrepSource.
struct Import
{
    static const std::wstring FileURL;

    Import& operator=(const Import&) { return *this; }
};

// Read by ABooleanMethod.
struct Boolean
{
    static const std::wstring Method;

    Boolean& operator=(const Boolean&) { return *this; }
};

// Read by AChamferMethod.
struct Chamfer
{
    static const std::wstring Dis1;
    static const std::wstring Dis2;

    Chamfer& operator=(const Chamfer&) { return *this; }
};

// Read by AFilletMethod.
struct Fillet
{
    static const std::wstring Radius;

    Fillet& operator=(const Fillet&) { return *this; }
};

// Read by AExtrudeMethod.
struct Extrude
{
    static const std::wstring Height;
    static const std::wstring Direction;

    Extrude& operator=(const Extrude&) { return *this; }
};

// Read by ARevolMethod.
struct Revol
{
    static const std::wstring Position;
    static const std::wstring Direction;
    static const std::wstring Angle;

    Revol& operator=(const Revol&) { return *this; }
};

// Read by ATransformMethod.
struct Transform
{
    static const std::wstring Translate;
    static const std::wstring Scale;
    static const std::wstring Rotation;

    Transform& operator=(const Transform&) { return *this; }
};

} // namespace ZymCore
