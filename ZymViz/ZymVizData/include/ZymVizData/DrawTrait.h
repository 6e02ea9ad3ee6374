// DrawTrait: the draw traits of the list and simple entities: item kind, filter bit and visitor operation.
#pragma once

#include <ZymVizData/AEntityVisitor.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ASubText.h>

#include <memory>

namespace ZymCore
{

// A trait gives the item type (Item), the visitor filter bit that admits it (Filter) and hands one
// item to the visitor's operation for its kind (Visit).
struct DrawMeshTrait
{
    typedef ASubMesh Item;
    static const unsigned int Filter = AEntityVisitor::VisitFaces;
    static bool Visit(AEntityVisitor& visitor, const std::shared_ptr<Item>& item)
    {
        return visitor.OnVisit(item);
    }
};

struct DrawPolygonTrait
{
    typedef ASubPolygon Item;
    static const unsigned int Filter = AEntityVisitor::VisitFaces;
    static bool Visit(AEntityVisitor& visitor, const std::shared_ptr<Item>& item)
    {
        return visitor.OnVisit(item);
    }
};

struct DrawEdgeTrait
{
    typedef ASubEdge Item;
    static const unsigned int Filter = AEntityVisitor::VisitEdges;
    static bool Visit(AEntityVisitor& visitor, const std::shared_ptr<Item>& item)
    {
        return visitor.OnVisit(item);
    }
};

struct DrawTextTrait
{
    typedef ASubText Item;
    static const unsigned int Filter = AEntityVisitor::VisitTexts;
    static bool Visit(AEntityVisitor& visitor, const std::shared_ptr<Item>& item)
    {
        return visitor.OnVisit(item);
    }
};

} // namespace ZymCore
