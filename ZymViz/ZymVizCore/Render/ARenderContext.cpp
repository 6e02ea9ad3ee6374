// The render context: matrix operations that drive the device, and the frame's abort test.
#include <ZymVizCore/AEntityDrawer.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderTarget.h>
#include <ZymVizCore/ATickClock.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/ASceneManager.h>

namespace ZymCore
{

namespace
{

// How long the node layers draw before waiting input may cut the frame short.
const uint32_t FrameBudgetMs = 200;

// Display-style bits and the render-filter bits they turn on.
const uint32_t FacesStyle = 0x1;
const uint32_t EdgesStyle = 0x4;
const uint32_t MaterialsStyle = 0x10;
const uint32_t FacesFilter = 0x1;
const uint32_t EdgesFilter = 0x2;

// Published through GetRenderPass while each group of layers is drawn.
const uint32_t NodesPass = 0x100;
const uint32_t SelectionPass = 0x200;
const uint32_t PreSelectionPass = 0x400;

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

// Draws one frame: background, matrices, environment and work plane, then the node layers, the
// selection in red and the pre-selection in green. After the opening check there is no early
// return, so BeginRender is matched by EndRender.
void ARenderContext::Render()
{
    ARenderDevice* device = GetDevice();
    if (!AcAssert::Assert(m_pTarget && m_pSceneManager && device, "Render Device is NULL!", __FILE__,
                          __LINE__))
        return;
    ACamera* camera = GetCamera();
    AViewport* viewport = GetViewport();
    AEnvironment* environment = m_pSceneManager->GetEnviornment();

    m_pTarget->BeginRender();
    device->SetViewport(*viewport);
    device->SetBackground(AMath::ColourValue(0.78f, 0.80f, 0.75f, 0.0f),
                          AMath::ColourValue(0.80f, 0.80f, 0.80f, 0.0f),
                          AMath::ColourValue(0.85f, 0.85f, 0.85f, 0.0f));
    device->SetProjectionMatrix(viewport->ProjectionMatrix());
    device->SetViewMatrix(camera->ViewMatrix());

    // The sky box and the head light sit at the eye.
    environment->SetDirection(camera->Direction());
    environment->SetPosition(camera->Position());
    if (viewport->GetType() == AViewport::PT_PERSPECTIVE)
        device->SetEnviornment(*environment);

    m_WorldMatrix = AMath::Matrix4();
    if (m_pTarget->GetRenderState().m_WorkplaneOn)
    {
        AWorkingPlane* plane = environment->GetWorkingPlane();
        plane->SetZoomFactor(viewport->GetZoom());
        // The plane is fitted to the scene's box before it is drawn, so it follows a scene that
        // has grown or shrunk.
        if (plane->IsDynamicAdjust())
            plane->AdjustPlane(m_pSceneManager->GetBBox());
        device->DrawWorkingPlane(plane);
    }
    device->SetColorMaterial(true);

    const uint32_t style = GetDisplayStyle();
    // Both the faces and the materials style call for faces. A style of 0x14 has edges and
    // materials and gives 0x2 | 0x1 = 0x3.
    m_RenderFilter = ((style & EdgesStyle) ? EdgesFilter : 0u) | ((style & FacesStyle) ? FacesFilter : 0u) |
                     ((style & MaterialsStyle) ? FacesFilter : 0u);

    AEntityDrawer drawer(*this);
    const uint32_t savedPass = m_RenderPass;
    // The pass bit is added to the saved value: from the initial 1 the node layers see 0x101 and
    // the selection 0x201. Starting from savedPass each time keeps the bits of one group out of
    // the next.
    m_RenderPass = savedPass | NodesPass;
    device->SetColor(128, 128, 128);
    // Must be set before the first node list, since ShouldAbort measures from it. Both node layers
    // share this one budget.
    m_FrameStart = ATickClock::Now();
    drawer.Render(m_pSceneManager->GetNodes(ASceneManager::SceneLayer));
    drawer.Render(m_pSceneManager->GetNodes(ASceneManager::OverlayLayer));

    m_RenderPass = savedPass | SelectionPass;
    device->SetColor(255, 0, 0);
    drawer.Render(m_pSceneManager->GetSelectedNodes(ASceneManager::SelectionLayer));

    m_RenderPass = savedPass | PreSelectionPass;
    device->SetColor(0, 255, 0);
    drawer.Render(m_pSceneManager->GetSelectedNodes(ASceneManager::HighlightLayer));

    m_RenderPass = savedPass;
    m_pTarget->EndRender();
}

// Waiting mouse input cuts the node layers short, but not within the first 200 ms, so some of the
// scene appears even during a drag.
bool ARenderContext::ShouldAbort() const
{
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const uint32_t elapsed = ATickClock::Now() - m_FrameStart;
    if (elapsed < FrameBudgetMs)
        return false;
    return m_pTarget && m_pTarget->WaitForMouseMessage();
}

// Keeps the context's matrix and the device's in step. The device gets just the new factor,
// transposed for its own layout, and does its own multiplication.
void ARenderContext::MultiMatrix(const AMath::Matrix4& m)
{
    AContextBase::MultiMatrix(m);
    if (ARenderDevice* device = GetDevice())
        device->MulitMatrix(m.transpose());
}

void ARenderContext::LoadMatrix(const AMath::Matrix4& m)
{
    AContextBase::LoadMatrix(m);
    // Here the device gets the full world matrix, as the old one is replaced.
    if (ARenderDevice* device = GetDevice())
        device->ApplyMatrix(m_WorldMatrix.transpose());
}

// Saves in two places, the caller's variable and the device's stack, so each push needs one
// PopMatrix, also on an early return.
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
