// The render context: matrix operations that drive the device, and the frame's abort test.
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderTarget.h>
#include <ZymVizCore/ATickClock.h>

namespace ZymCore
{

namespace
{

// How long the node layers draw before waiting input may cut the frame short.
const uint32_t FrameBudgetMs = 200;

} // namespace

ARenderContext::ARenderContext(ARenderTarget* target, ASceneManager* manager)
    : AContextBase(target, manager), m_FrameStart(0)
{
}

ARenderContext::~ARenderContext() {}

ARenderDevice* ARenderContext::GetDevice() const
{
    return m_pTarget ? m_pTarget->GetDevice() : nullptr;
}

bool ARenderContext::ShouldAbort() const
{
    const uint32_t elapsed = ATickClock::Now() - m_FrameStart;
    if (elapsed < FrameBudgetMs)
        return false;
    return m_pTarget && m_pTarget->WaitForMouseMessage();
}

void ARenderContext::MultiMatrix(const AMath::Matrix4& m)
{
    AContextBase::MultiMatrix(m);
    if (ARenderDevice* device = GetDevice())
        device->MulitMatrix(m.transpose());
}

void ARenderContext::LoadMatrix(const AMath::Matrix4& m)
{
    AContextBase::LoadMatrix(m);
    if (ARenderDevice* device = GetDevice())
        device->ApplyMatrix(m_WorldMatrix.transpose());
}

void ARenderContext::PushMatrix(AMath::Matrix4& save)
{
    AContextBase::PushMatrix(save);
    if (ARenderDevice* device = GetDevice())
        device->PushMatrix();
}

void ARenderContext::PopMatrix(const AMath::Matrix4& saved)
{
    AContextBase::PopMatrix(saved);
    if (ARenderDevice* device = GetDevice())
        device->PopMatrix();
}

} // namespace ZymCore
