// AStockShapeFactory: the display entities that every arrow widget of the process shares.
#pragma once

#include <ZymCoreService/TSingleton.h>
#include <ZymVizData/AEntity.h>

#include <memory>

namespace ZymCore
{

// The shaft and head of an arrow along +x: a cylinder of radius 2 from x = 0 to 40 and a pointed cone
// of base radius 4 from x = 0 to 12. Each is made once, on first request; a failed attempt is
// asserted and tried again on the next request.
class AStockShapeFactory : public TSingleton<AStockShapeFactory>
{
public:
    AStockShapeFactory();
    virtual ~AStockShapeFactory();

    const std::shared_ptr<AEntity>& GetCone();
    const std::shared_ptr<AEntity>& GetCylinder();

private:
    std::shared_ptr<AEntity> m_Cone;
    std::shared_ptr<AEntity> m_Cylinder;
};

extern template class TSingleton<AStockShapeFactory>;

} // namespace ZymCore
