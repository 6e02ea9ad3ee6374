// AEnvironment: what surrounds a scene: the sky box, the working plane and the eye of the current frame.
#pragma once

#include <AMath/ColourValue.h>
#include <AMath/Vector3.h>
#include <ZymVizData/ASkyBox.h>
#include <ZymVizData/AWorkingPlane.h>

#include <memory>

namespace ZymCore
{

// The renderer writes the camera's viewing direction and position here before each frame and draws
// the sky box centred on that position. Copies share the working plane and the sky box.
class AEnvironment
{
public:
    // The eye starts as the identity camera's: at the origin, looking along +z.
    AEnvironment();
    AEnvironment(const AEnvironment& other);
    AEnvironment& operator=(const AEnvironment& other);
    virtual ~AEnvironment();

    // Owned by the environment (and its copies).
    AWorkingPlane* GetWorkingPlane() const { return m_WorkingPlane.get(); }
    const std::shared_ptr<ASkyBox>& GetSkyBox() const { return m_SkyBox; }
    // An empty pointer is stored too: the environment then has no sky box.
    void SetSkyBox(const std::shared_ptr<ASkyBox>& skyBox) { m_SkyBox = skyBox; }

    const AMath::Vector3& GetDirection() const { return m_Direction; }
    void SetDirection(const AMath::Vector3& direction) { m_Direction = direction; }
    const AMath::Vector3& GetPosition() const { return m_Position; }
    void SetPosition(const AMath::Vector3& position) { m_Position = position; }

private:
    AMath::Vector3 m_Direction;
    AMath::Vector3 m_Position;
    AMath::ColourValue m_Color;
    std::shared_ptr<AWorkingPlane> m_WorkingPlane;
    std::shared_ptr<ASkyBox> m_SkyBox;
};

} // namespace ZymCore
