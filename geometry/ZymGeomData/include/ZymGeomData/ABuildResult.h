// ABuildResult: the shapes one build of a builder produced, in the order they were added.
#pragma once

#include <ZymGeomCore/ATopoShape.h>

#include <list>
#include <memory>

namespace ZymCore
{

// Never holds an empty pointer (a held handle may still hold a null shape). Copies share the shapes.
class ABuildResult
{
public:
    typedef std::list<std::shared_ptr<ATopoShape>> ShapeList;
    typedef ShapeList::const_iterator const_iterator;

    ABuildResult();
    ABuildResult(const ABuildResult& other);
    ABuildResult& operator=(const ABuildResult& other);
    virtual ~ABuildResult();

    // Appends the shape; an empty pointer is ignored.
    void Add(const std::shared_ptr<ATopoShape>& shape);
    void Clear();
    // The same as Clear.
    void Release();
    int Size() const;

    const_iterator begin() const { return m_TopoShapes.begin(); }
    const_iterator end() const { return m_TopoShapes.end(); }
    const ShapeList& GetTopoShapes() const { return m_TopoShapes; }

private:
    ShapeList m_TopoShapes;
};

} // namespace ZymCore
