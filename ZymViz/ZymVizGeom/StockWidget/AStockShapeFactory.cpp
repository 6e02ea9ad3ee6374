// The stock shape factory: the arrow's cone and cylinder, made once per process.
#include <ZymVizGeom/AEntityTools.h>
#include <ZymVizGeom/AStockShapeFactory.h>

#include <ZymCoreService/AcAssert.h>

#include <Standard_Failure.hxx>

namespace ZymCore
{

template class TSingleton<AStockShapeFactory>;

namespace
{

// The kernel tools catch their own failures; this keeps a stray kernel exception from leaving the
// library all the same.
template <class Make> std::shared_ptr<AEntity> Guarded(Make make)
{
    try
    {
        return make();
    }
    catch (const Standard_Failure&)
    {
        return nullptr;
    }
}

} // namespace

AStockShapeFactory::AStockShapeFactory() {}

AStockShapeFactory::~AStockShapeFactory() {}

const std::shared_ptr<AEntity>& AStockShapeFactory::GetCone()
{
    if (!m_Cone)
    {
        m_Cone = Guarded(
            [] {
                return AEntityTools::MakeCone(AMath::Vector3(0, 0, 0), AMath::Vector3(1, 0, 0), 4.0, 12.0,
                                              0.0, 0.0);
            });
        AcAssert::Assert(m_Cone != nullptr, "Failed to create cone!", __FILE__, __LINE__);
    }
    return m_Cone;
}

const std::shared_ptr<AEntity>& AStockShapeFactory::GetCylinder()
{
    if (!m_Cylinder)
    {
        m_Cylinder = Guarded(
            [] {
                return AEntityTools::MakeCylinder(AMath::Vector3(0, 0, 0), AMath::Vector3(1, 0, 0), 2.0, 40.0,
                                                  0.0);
            });
        AcAssert::Assert(m_Cylinder != nullptr, "Failed to create Cylinder!", __FILE__, __LINE__);
    }
    return m_Cylinder;
}

} // namespace ZymCore
