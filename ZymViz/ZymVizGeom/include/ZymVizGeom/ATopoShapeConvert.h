// ATopoShapeConvert: turns kernel shapes into the display entities the renderer draws and the picker tests.
#pragma once

#include <ZymGeomCore/ATopoShape.h>
#include <ZymVizData/AEntity.h>

#include <list>
#include <memory>
#include <string>

namespace ZymCore
{

// Faces become one sub-mesh each (positions, indices, normals, texture coordinates running from 0 to
// 1 across the face's parameter range), edges one polyline each. Every sub-entity is tagged with the
// index of its face or edge in the kernel explorer's order; a face or edge that cannot be tessellated
// is left out and its index stays used, so tags may have gaps. The tessellation follows the shape's
// size alone: a deflection of 0.1 model units up to a box diagonal of 1,000 units, the diagonal times
// 1e-4 beyond, so that the mesh of a large shape stays the size of that one's and its conversion
// short; a conversion that coarsened a shape writes one line to the log file. The deflection argument
// of both forms is accepted and not used.
//
// The whole of one conversion is bounded too, whatever its shapes: once it has made two million
// triangles and edge points (each face and edge counting for a few more, each shape too) or spent five
// seconds converting, the shapes still to convert are shown together as the one box (twelve edges) of
// them all, and one line in the log file says how many. The count grows as faces and edges are made,
// so the kernel's meshers and the conversion stop inside a shape at that point; a shape cut short is
// shown as its own box, never as some of its faces or edges.
class ATopoShapeConvert
{
public:
    // While one is in force on the UI thread, every conversion there draws on its one budget (one
    // run of a document's scripts converts the results of all its elements); without one, each call
    // has its own. Scopes inside the outermost one add nothing.
    class Budget
    {
    public:
        Budget();
        ~Budget();
        Budget(const Budget&) = delete;
        Budget& operator=(const Budget&) = delete;

        // Ends the outermost scope's conversions now rather than at destruction: its lines go to the
        // log file. Later calls, and calls on an inner scope, do nothing.
        void Close();
        // After Close, the one line of what the scope's conversions could not show (shapes no finite
        // box holds, faces past the coordinates the display holds, faces the mesher could not
        // triangulate), with how many of each; empty when everything was shown or for an inner scope.
        const std::wstring& NotShown() const { return m_NotShown; }

    private:
        struct State;
        std::unique_ptr<State> m_State;
        std::wstring m_NotShown;
    };

    // An ATopoEntity with a face list (shapes from compound to face) and an edge list (everything
    // but a vertex), each attached only when it holds an item; an empty pointer after "Null
    // TopoShape!" for an empty shape pointer.
    static std::shared_ptr<AEntity> Convert(const std::shared_ptr<ATopoShape>& shape, double deflection);

    // Empty list: an empty pointer. One shape: that shape's entity. More: an AGroupEntity of the
    // shapes' entities in list order, each tagged with its shape's index in the list; a shape that
    // gives no entity adds nothing.
    static std::shared_ptr<AEntity> Convert(const std::list<std::shared_ptr<ATopoShape>>& shapes,
                                            double deflection);
};

} // namespace ZymCore
