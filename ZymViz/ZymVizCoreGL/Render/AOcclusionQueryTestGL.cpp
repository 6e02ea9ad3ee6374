// AOcclusionQueryTestGL: box visibility by counting the samples of the box outline that pass.
#include <ZymVizCoreGL/AOcclusionQueryTestGL.h>

#include <ZymVizCoreGL/AOffscreenRenderWindowGL.h>
#include <ZymVizCoreGL/AOpenGLInstance.h>

#include <ZymVizData/ACamera.h>
#include <ZymVizData/AViewport.h>

#include <GL/glew.h>

namespace ZymCore
{

namespace
{

// Finds out whether a box's outline shows by drawing it into the shared off-screen target inside
// an occlusion query and counting the samples that pass. Begin checks what it needs, starts a
// frame on the target and loads the matrices; Test may then run for several boxes; End goes back
// to filled polygons and closes the frame. m_pTarget is set only between a successful Begin and
// End, and without it Test answers false and End does nothing.
bool HasQueries()
{
    return glGenQueriesARB && glBeginQueryARB && glEndQueryARB && glGetQueryObjectuivARB &&
           glDeleteQueriesARB;
}

} // namespace

AOcclusionQueryTestGL::AOcclusionQueryTestGL(const ACamera* camera, const AViewport* viewport)
    : AOcclusionQueryTest(camera, viewport), m_pCamera(camera), m_pViewport(viewport)
{
}

AOcclusionQueryTestGL::~AOcclusionQueryTestGL() {}

bool AOcclusionQueryTestGL::Begin()
{
    if (!HasQueries() || !m_pCamera || !m_pViewport)
        return false;
    ARenderWindow* target = AOpenGLInstance::Instance().GetOffscreenWindow();
    if (!target || !target->GetDevice())
        return false;
    m_pTarget = target;
    // Size and viewport go in before BeginRender, which fits the surface to them.
    m_pTarget->OnSize(static_cast<int>(m_pViewport->GetWidth()), static_cast<int>(m_pViewport->GetHeight()));
    *m_pTarget->GetViewport() = *m_pViewport;
    m_pTarget->BeginRender();
    ARenderDevice* device = m_pTarget->GetDevice();
    device->SetViewport(*m_pViewport);
    device->SetProjectionMatrix(m_pViewport->ProjectionMatrix());
    device->SetViewMatrix(m_pCamera->ViewMatrix());
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    return true;
}

void AOcclusionQueryTestGL::End()
{
    if (!m_pTarget)
        return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    m_pTarget->EndRender();
    m_pTarget = nullptr;
}

bool AOcclusionQueryTestGL::Test(const AMath::AxisAlignedBox& box)
{
    if (!m_pTarget)
        return false;
    GLuint query = 0;
    glGenQueriesARB(1, &query);
    glBeginQueryARB(GL_SAMPLES_PASSED_ARB, query);
    m_pTarget->GetDevice()->Draw(box);
    glEndQueryARB(GL_SAMPLES_PASSED_ARB);
    GLuint samples = 0;
    // Asking for the result waits until the query has finished, so each Test stalls the pipeline.
    glGetQueryObjectuivARB(query, GL_QUERY_RESULT_ARB, &samples);
    glDeleteQueriesARB(1, &query);
    return samples > 0;
}

} // namespace ZymCore
