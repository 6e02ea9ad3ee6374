// ABuildResult: the shape list of one build.
#include <ZymGeomData/ABuildResult.h>

namespace ZymCore
{

// Keeps the shapes of one build in the order they were added; a copy has its own list but shares
// the shapes.
ABuildResult::ABuildResult() {}

ABuildResult::ABuildResult(const ABuildResult& other) : m_TopoShapes(other.m_TopoShapes) {}

ABuildResult& ABuildResult::operator=(const ABuildResult& other)
{
    m_TopoShapes = other.m_TopoShapes;
    return *this;
}

ABuildResult::~ABuildResult() {}

void ABuildResult::Add(const std::shared_ptr<ATopoShape>& shape)
{
    // Null shapes are dropped, so a Size of 0 tells ABuildSource::Build that nothing was made.
    if (shape)
        m_TopoShapes.push_back(shape);
}

void ABuildResult::Clear()
{
    m_TopoShapes.clear();
}

void ABuildResult::Release()
{
    Clear();
}

int ABuildResult::Size() const
{
    return static_cast<int>(m_TopoShapes.size());
}

} // namespace ZymCore
