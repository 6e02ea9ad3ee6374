// AEnvironment: the defaults of a scene's surroundings and their sharing between copies.
#include <ZymVizData/AEnvironment.h>

namespace ZymCore
{

AEnvironment::AEnvironment()
    : m_Direction(AMath::Vector3::UNIT_Z), m_Position(AMath::Vector3::ZERO), m_Color(1.0f, 1.0f, 1.0f, 0.0f),
      m_WorkingPlane(std::make_shared<AWorkingPlane>()), m_SkyBox(std::make_shared<ASkyBox>())
{
}

AEnvironment::AEnvironment(const AEnvironment& other) = default;

AEnvironment& AEnvironment::operator=(const AEnvironment& other) = default;

AEnvironment::~AEnvironment() {}

} // namespace ZymCore
