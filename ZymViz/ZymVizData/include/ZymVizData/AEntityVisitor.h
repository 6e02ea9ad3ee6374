// AEntityVisitor: receives the sub-entities of the kinds its filter asks for, one operation per kind.
#pragma once

#include <memory>

namespace ZymCore
{

class ASubText;
class ASubVertex;
class ASubEdge;
class ASubPolygon;
class ASubMesh;

// Each OnVisit returns true to go on and false to stop (each entity's Visit says what a stop does).
// No entity hands points to a visitor, and no entity tests the bit VisitVertices.
class AEntityVisitor
{
public:
    enum FilterBits : unsigned int
    {
        VisitFaces = 0x1,    // meshes and polygons
        VisitEdges = 0x2,    // polylines
        VisitVertices = 0x4, // points
        VisitTexts = 0x8     // text labels
    };

    AEntityVisitor() : m_Filter(0) {}
    AEntityVisitor(const AEntityVisitor& other) = default;
    AEntityVisitor& operator=(const AEntityVisitor& other) = default;
    virtual ~AEntityVisitor();

    void SetFilter(unsigned int filter) { m_Filter = filter; }
    unsigned int GetFilter() const { return m_Filter; }

    virtual bool OnVisit(const std::shared_ptr<ASubText>& text) = 0;
    virtual bool OnVisit(const std::shared_ptr<ASubVertex>& vertex) = 0;
    virtual bool OnVisit(const std::shared_ptr<ASubEdge>& edge) = 0;
    virtual bool OnVisit(const std::shared_ptr<ASubPolygon>& polygon) = 0;
    virtual bool OnVisit(const std::shared_ptr<ASubMesh>& mesh) = 0;

private:
    unsigned int m_Filter;
};

} // namespace ZymCore
