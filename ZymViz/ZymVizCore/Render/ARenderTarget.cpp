// Render targets and render windows: the parts common to every renderer.
#include <ZymVizCore/ARenderTarget.h>
#include <ZymVizCore/ARenderWindow.h>

namespace ZymCore
{

ARenderTarget::ARenderTarget()
    : m_BkColor(0.0f, 0.0f, 0.0f, 0.0f), m_pViewport(std::make_shared<AViewport>(0.0, 0.0, 100.0, 100.0))
{
}

ARenderTarget::~ARenderTarget() {}

void ARenderTarget::OnSize(int width, int height)
{
    m_pViewport->Reset(0.0, 0.0, width, height);
    m_pViewport->UpdateProjectionMatrix();
}

bool ARenderTarget::WaitForMouseMessage() const
{
    return false;
}

ARenderWindow::~ARenderWindow() {}

} // namespace ZymCore
