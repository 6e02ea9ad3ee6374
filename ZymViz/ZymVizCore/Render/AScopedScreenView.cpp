// The scope in which screen-space widgets draw in window pixels.
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCore/ARenderDevice.h>
#include <ZymVizCore/AScopedScreenView.h>

#include <ZymVizData/ACamera.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>

namespace ZymCore
{

// Switches the device to a projection in window pixels, with the origin at the top left and y
// downwards, for as long as the object lives. The matrices put back at the end are those the
// camera and viewport had at construction; they are not read from the device.
AScopedScreenView::AScopedScreenView(ARenderContext& context)
    : m_Context(context), m_ViewMatrix(context.GetCamera()->ViewMatrix()),
      m_ProjectionMatrix(context.GetViewport()->ProjectionMatrix())
{
    const AViewport& viewport = *context.GetViewport();
    ARenderDevice* device = context.GetDevice();
    device->SetProjectionMatrix(
        GrphUtil::ComputeOrthoProjection(0.0, viewport.GetWidth(), viewport.GetHeight(), 0.0, 0.0, 1000.0));
    device->SetViewMatrix(AMath::Matrix4());
}

AScopedScreenView::~AScopedScreenView()
{
    ARenderDevice* device = m_Context.GetDevice();
    device->SetProjectionMatrix(m_ProjectionMatrix);
    device->SetViewMatrix(m_ViewMatrix);
}

} // namespace ZymCore
