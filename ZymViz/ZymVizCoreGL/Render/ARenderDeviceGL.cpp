// ARenderDeviceGL: the operations the windows and the occlusion query need; the rest draws nothing yet.
#include <ZymVizCoreGL/ARenderDeviceGL.h>

#include <ZymVizCoreGL/AOffscreenRenderWindowGL.h>
#include <ZymVizCoreGL/AOpenGLInstance.h>

#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/AViewport.h>

#include <GL/glew.h>

namespace ZymCore
{

ARenderDeviceGL::~ARenderDeviceGL() {}

void ARenderDeviceGL::Destroy() {}

void ARenderDeviceGL::SetViewport(const AViewport& viewport)
{
    const GLint x = static_cast<GLint>(viewport.GetX());
    const GLint y = static_cast<GLint>(viewport.GetY());
    const GLsizei w = static_cast<GLsizei>(viewport.GetWidth());
    const GLsizei h = static_cast<GLsizei>(viewport.GetHeight());
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

void ARenderDeviceGL::SetProjectionMatrix(const AMath::Matrix4& matrix)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(matrix[0]);
}

void ARenderDeviceGL::SetViewMatrix(const AMath::Matrix4& matrix)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(matrix[0]);
}

void ARenderDeviceGL::ApplyMatrix(const AMath::Matrix4& matrix)
{
    glLoadMatrixd(matrix[0]);
}

void ARenderDeviceGL::MulitMatrix(const AMath::Matrix4& matrix)
{
    glMultMatrixd(matrix[0]);
}

void ARenderDeviceGL::PushMatrix()
{
    glPushMatrix();
}

void ARenderDeviceGL::PopMatrix()
{
    glPopMatrix();
}

void ARenderDeviceGL::SetColor(unsigned int r, unsigned int g, unsigned int b)
{
    glColor3f(r / 255.0f, g / 255.0f, b / 255.0f);
}

void ARenderDeviceGL::SetColor(const AMath::ColourValue& colour)
{
    glColor4f(colour.r, colour.g, colour.b, colour.a);
}

void ARenderDeviceGL::SetColorMaterial(bool) {}

void ARenderDeviceGL::SetMaterial(const AMaterial&) {}

void ARenderDeviceGL::UnsetStyle(AFaceStyle*) {}

void ARenderDeviceGL::SetLineWidth(float width)
{
    glLineWidth(width);
}

void ARenderDeviceGL::SetBackground(const AMath::ColourValue&, const AMath::ColourValue&,
                                    const AMath::ColourValue&)
{
}

void ARenderDeviceGL::SetEnviornment(const AEnvironment&) {}

void ARenderDeviceGL::SetLighting(bool on)
{
    on ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
}

void ARenderDeviceGL::SetBlend(bool on)
{
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

void ARenderDeviceGL::SetRenderState(unsigned int, ARenderStatus::Value) {}

void ARenderDeviceGL::SetRenderFunction(ARenderFunction::Enum, unsigned int, unsigned int) {}

void ARenderDeviceGL::Draw(const AMath::AxisAlignedBox& box)
{
    const AMath::Vector3& a = box.getMinimum();
    const AMath::Vector3& b = box.getMaximum();
    const float corners[8][3] = {{float(a.x), float(a.y), float(a.z)}, {float(a.x), float(b.y), float(a.z)},
                                 {float(b.x), float(b.y), float(a.z)}, {float(b.x), float(a.y), float(a.z)},
                                 {float(b.x), float(b.y), float(b.z)}, {float(a.x), float(b.y), float(b.z)},
                                 {float(a.x), float(a.y), float(b.z)}, {float(b.x), float(a.y), float(b.z)}};
    static const GLuint indices[24] = {0, 1, 2, 3, 6, 5, 1, 0, 7, 4, 5, 6,
                                       3, 2, 4, 7, 4, 2, 1, 5, 6, 0, 3, 7};
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glDrawElements(GL_QUADS, 24, GL_UNSIGNED_INT, indices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void ARenderDeviceGL::Draw(ASubText*) {}

void ARenderDeviceGL::Draw(ASubVertex*) {}

void ARenderDeviceGL::Draw(ASubEdge*) {}

void ARenderDeviceGL::Draw(ASubPolygon* polygon)
{
    const AMath::Vector3& normal = polygon->GetNormal();
    const std::vector<float>& vertices = polygon->VertexBuffer();
    glBegin(GL_POLYGON);
    glNormal3d(normal.x, normal.y, normal.z);
    for (size_t i = 0; i + 2 < vertices.size(); i += 3)
        glVertex3f(vertices[i], vertices[i + 1], vertices[i + 2]);
    glEnd();
}

void ARenderDeviceGL::Draw(ASubMesh*) {}

ARenderWindow* ARenderDeviceGL::GetOffsceenWindow()
{
    return AOpenGLInstance::Instance().GetOffscreenWindow();
}

void ARenderDeviceGL::DrawWorkingPlane(AWorkingPlane*) {}

} // namespace ZymCore
