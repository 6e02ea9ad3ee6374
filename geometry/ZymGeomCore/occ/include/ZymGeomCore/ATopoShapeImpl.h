// ATopoShapeImpl: the holder of the OpenCASCADE shape behind ATopoShape, for the kernel and the format
// plug-ins.
#pragma once

#include <TopoDS_Shape.hxx>

namespace ZymCore
{

class ATopoShape;

// Copies follow OpenCASCADE's value semantics: the topology is shared, location and orientation copied.
class ATopoShapeImpl
{
public:
    ATopoShapeImpl();
    explicit ATopoShapeImpl(const TopoDS_Shape& shape);
    ATopoShapeImpl(const ATopoShapeImpl& other);
    ATopoShapeImpl& operator=(const ATopoShapeImpl& other);
    ~ATopoShapeImpl();

    void SetShape(const TopoDS_Shape& shape);
    TopoDS_Shape& GetShape();
    operator TopoDS_Shape&();

    // The shape that every handle sharing this handle's holder sees. The handle must be live;
    // neither accessor tests it. The reference stays valid while any sharing handle lives, and a
    // write through it (or SetShape) changes the shape for all of them.
    static void SetShape(ATopoShape* handle, const TopoDS_Shape& shape);
    static TopoDS_Shape& GetShape(ATopoShape* handle);

private:
    TopoDS_Shape m_Shape;
};

} // namespace ZymCore
