// The context base of drawing and picking: world matrix, filters and what it reads of the target.
#include <ZymVizCore/AContextBase.h>
#include <ZymVizCore/ARenderTarget.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

// Keeps the world matrix that nested transforms build up, and reads camera, viewport and display
// style from the scene manager and target. A null target is accepted here, giving a pick filter of
// 15, but GetViewport and GetDisplayStyle need a real one.
AContextBase::AContextBase(ARenderTarget* target, ASceneManager* manager)
    : m_WorldMatrix(), m_pTarget(target), m_pSceneManager(manager), m_RenderPass(1), m_RenderFilter(15),
      m_PickFilter(target ? static_cast<uint32_t>(target->GetRenderState().m_SelectFilter) : 15u)
{
}

AContextBase::~AContextBase() {}

ACamera* AContextBase::GetCamera() const
{
    return m_pSceneManager->GetCamera();
}

AViewport* AContextBase::GetViewport() const
{
    return m_pTarget->GetViewport();
}

uint32_t AContextBase::GetDisplayStyle() const
{
    return static_cast<uint32_t>(m_pTarget->GetRenderState().m_DisplayStyle);
}

AMath::Matrix4 AContextBase::GetViewScale() const
{
    const double factor = 0.1 * GetViewport()->GetZoom();
    return AMath::Matrix4::getScale(AMath::Vector3(factor, factor, factor));
}

// The new matrix goes on the right, so it acts inside the transform already in place.
void AContextBase::MultiMatrix(const AMath::Matrix4& m)
{
    m_WorldMatrix = m_WorldMatrix * m;
}

void AContextBase::LoadMatrix(const AMath::Matrix4& m)
{
    m_WorldMatrix = m;
}

// There is no stack here: the caller's variable holds the old matrix until PopMatrix gets it back.
void AContextBase::PushMatrix(AMath::Matrix4& save)
{
    save = m_WorldMatrix;
}

void AContextBase::PopMatrix(const AMath::Matrix4& saved)
{
    m_WorldMatrix = saved;
}

} // namespace ZymCore
