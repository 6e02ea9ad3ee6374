// AGeometryScriptContext: what a geometry script run sees, and the shapes it hands back.
#pragma once

#include <ZymCoreData/AScriptContext.h>
#include <ZymGeomCore/ATopoShape.h>

#include <list>
#include <memory>

namespace ZymCore
{

class AParameterItemSet;

// Context kind GEOMETRY_CONTEXT. Engines publish the set as "theParameterSet" and an empty shape list
// as "theShapes", and after the run put the script's list into m_Shapes. Copies share the set and
// copy the lists (the shapes are shared).
class AGeometryScriptContext : public AScriptContext
{
public:
    AGeometryScriptContext();
    AGeometryScriptContext(const AGeometryScriptContext& other);
    AGeometryScriptContext& operator=(const AGeometryScriptContext& other);
    ~AGeometryScriptContext() override;

    ContextType GetType() const override { return GEOMETRY_CONTEXT; }

    std::shared_ptr<AParameterItemSet> m_pParameterSet;
    // Carried with the context; nothing fills or reads it.
    std::list<std::shared_ptr<ATopoShape>> m_ShapeList;
    // The shapes the script made, in order.
    std::list<std::shared_ptr<ATopoShape>> m_Shapes;
};

} // namespace ZymCore
