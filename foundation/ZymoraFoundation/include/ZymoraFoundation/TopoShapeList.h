// TopoShapeList: shapes in the order they were added, shared with the wrappers they came from.
#pragma once

#include <ZymoraFoundation/TopoShape.h>

#include <list>
#include <memory>

namespace Zymora
{
namespace API
{

class TopoShapeList
{
public:
    typedef std::list<std::shared_ptr<ZymCore::ATopoShape>> Container;

    TopoShapeList();
    TopoShapeList(const TopoShapeList& other);
    TopoShapeList& operator=(const TopoShapeList& other);
    ~TopoShapeList();

    // Appends the shape; a null one (see TopoShape::IsNull) is not added.
    void Add(const TopoShape& shape);
    int Size() const;
    const Container& GetImpl() const { return m_Impl; }

private:
    Container m_Impl;
};

} // namespace API
} // namespace Zymora
