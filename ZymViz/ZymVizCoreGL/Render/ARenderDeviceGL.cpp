// The OpenGL render device: fixed-function drawing of every device operation and the texture cache.
#include <ZymVizCoreGL/ARenderDeviceGL.h>

#include <ZymVizCoreGL/AOffscreenRenderWindowGL.h>
#include <ZymVizCoreGL/AOpenGLInstance.h>

#include "AGlyphRasterizer.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <ZymCoreImage/AImage.h>
#include <ZymCoreImage/AImageLibrary.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/AEnvironment.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AMaterial.h>
#include <ZymVizData/ASkyBox.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ASubText.h>
#include <ZymVizData/ASubVertex.h>
#include <ZymVizData/ATexture.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/AWorkingPlane.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace ZymCore
{

namespace
{

// The render-state flags of SetRenderState and the capability each switches.
const struct
{
    // Each flag is a single bit, so several capabilities switch in one call: flags 5 (1 + 4)
    // covers depth test and lighting.
    unsigned int flag;
    GLenum capability;
} RenderStateFlags[] = {
    {1, GL_DEPTH_TEST}, {2, GL_BLEND}, {4, GL_LIGHTING}, {8, GL_CULL_FACE}, {16, GL_ALPHA_TEST},
};

// How much of the reflection texture shows over the surface texture.
const GLfloat ReflectionShare = 0.15f;

// Bounds of the grid, so that a plane of absurd extent or cell size cannot stall a frame.
const int MaxGridCells = 4096;
// Counted per outer cell: one direction draws at most 4097 outer lines plus 4096 x 255 inner ones,
// 1048577 in all.
const int MaxInnerCells = 256;

// Any number other than 0, 1 and 3 gives GL_SRC_ALPHA, so an unknown value still blends by alpha.
GLenum BlendFactor(unsigned int value)
{
    switch (value)
    {
    case 0:
        return GL_ZERO;
    case 1:
        return GL_ONE;
    case 3:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_SRC_ALPHA;
    }
}

// The nearest whole count within [0, limit]; not-a-number counts as 0.
int ClampedCount(double value, int limit)
{
    if (!(value > 0.0))
        return 0;
    // The limit is checked before the cast, since converting a double too large for an int is
    // undefined. The cast drops the fraction, so a caller that wants rounding adds 0.5 first.
    return value >= limit ? limit : static_cast<int>(value);
}

// GLEW leaves the pointer null both before it is initialised and when the driver lacks the
// extension; either way the device works with one unit.
bool HasMultitexture()
{
    return glActiveTextureARB != nullptr;
}

void ActiveUnit(GLenum unit)
{
    if (glActiveTextureARB)
        glActiveTextureARB(unit);
}

// Selects the unit whose texture-coordinate array the client-state calls affect. OpenGL keeps it
// apart from the unit ActiveUnit selects, so SetMaterial sets both.
void ClientActiveUnit(GLenum unit)
{
    if (glClientActiveTextureARB)
        glClientActiveTextureARB(unit);
}

const float* Floats(const std::vector<float>& values)
{
    return values.empty() ? nullptr : values.data();
}

} // namespace

// Six faces of four indices, 24 in all, each index naming one of the eight corners in the order
// getAllCorners returns them.
ARenderDeviceGL::ARenderDeviceGL()
    : m_BoxIndices{0, 1, 2, 3, 6, 5, 1, 0, 7, 4, 5, 6, 3, 2, 4, 7, 4, 2, 1, 5, 6, 0, 3, 7}
{
}

ARenderDeviceGL::~ARenderDeviceGL() {}

void ARenderDeviceGL::Destroy() {}

void ARenderDeviceGL::SetViewport(const AViewport& viewport)
{
    const GLint x = static_cast<GLint>(viewport.GetX());
    const GLint y = static_cast<GLint>(viewport.GetY());
    // OpenGL rejects a negative size and would keep the former viewport, so such a size becomes 0.
    const GLsizei width = static_cast<GLsizei>(std::max(0.0, viewport.GetWidth()));
    const GLsizei height = static_cast<GLsizei>(std::max(0.0, viewport.GetHeight()));
    glViewport(x, y, width, height);
    // The scissor rectangle follows the viewport, but it limits drawing and clears only while
    // GL_SCISSOR_TEST is on.
    glScissor(x, y, width, height);
}

// Leaves GL_PROJECTION as the current matrix mode. ApplyMatrix, MulitMatrix, PushMatrix and
// PopMatrix work on whichever stack is current, so SetViewMatrix has to come after this before
// they can reach the model-view.
void ARenderDeviceGL::SetProjectionMatrix(const AMath::Matrix4& matrix)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(&matrix.m[0][0]);
}

void ARenderDeviceGL::SetViewMatrix(const AMath::Matrix4& matrix)
{
    glMatrixMode(GL_MODELVIEW);
    // OpenGL reads the sixteen values column by column: m[0] is the first column and m[3] holds
    // the translation.
    glLoadMatrixd(&matrix.m[0][0]);
}

void ARenderDeviceGL::ApplyMatrix(const AMath::Matrix4& matrix)
{
    glLoadMatrixd(&matrix.m[0][0]);
}

// Multiplies on the right of the current matrix, so the new transform acts on vertices before the
// ones already there; ApplyMatrix replaces the current matrix instead.
void ARenderDeviceGL::MulitMatrix(const AMath::Matrix4& matrix)
{
    glMultMatrixd(&matrix.m[0][0]);
}

void ARenderDeviceGL::PushMatrix()
{
    glPushMatrix();
}

void ARenderDeviceGL::PopMatrix()
{
    glPopMatrix();
}

// Channels run from 0 to 255, so 51 becomes 0.2. Alpha is set to 1, unlike in the overload that
// carries its own.
void ARenderDeviceGL::SetColor(unsigned int r, unsigned int g, unsigned int b)
{
    glColor3f(r / 255.0f, g / 255.0f, b / 255.0f);
}

void ARenderDeviceGL::SetColor(const AMath::ColourValue& colour)
{
    glColor4f(colour.r, colour.g, colour.b, colour.a);
}

void ARenderDeviceGL::SetColorMaterial(bool on)
{
    if (on)
    {
        // The mode is set before the switch: the other way round, the current colour would at once
        // overwrite the ambient material too, as OpenGL tracks ambient and diffuse by default.
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    }
    else
        glDisable(GL_COLOR_MATERIAL);
}

// Puts a material's colours and up to two textures into the OpenGL state, with unit 0 for the
// surface and unit 1 for the reflection. A texture that LoadTexture answers with 0 leaves its unit
// as it was. UnsetStyle is the counterpart to call after drawing.
void ARenderDeviceGL::SetMaterial(const AMaterial& material)
{
    // While colour tracking is on, the current colour governs the tracked property and glMaterial
    // cannot change it.
    glDisable(GL_COLOR_MATERIAL);
    // OpenGL reads four floats from the address of r, so r, g, b and a must lie next to each other
    // in that order.
    glMaterialfv(GL_FRONT, GL_AMBIENT, &material.GetAmbient().r);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, &material.GetDiffuse().r);
    glMaterialfv(GL_FRONT, GL_SPECULAR, &material.GetSpecular().r);
    glMaterialfv(GL_FRONT, GL_EMISSION, &material.GetEmission().r);
    // OpenGL accepts 0 to 128 here; a value outside is rejected and the former one stays.
    glMaterialf(GL_FRONT, GL_SHININESS, material.GetShininess());

    if (const std::shared_ptr<ATexture>& diffuse = material.GetDiffuseTexture())
    {
        const GLuint id = LoadTexture(diffuse);
        if (id != 0)
        {
            ClientActiveUnit(GL_TEXTURE0_ARB);
            ActiveUnit(GL_TEXTURE0_ARB);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, id);
            // Wrap and filters are the texture's own state: set once it is bound, they reach it.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            // GL_REPLACE shows the texture's own colours and ignores lighting, while GL_MODULATE
            // multiplies them by the lit colour.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                      diffuse->IsEnableMask() ? GL_REPLACE : GL_MODULATE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        }
    }

    // The reflection needs the second unit; without it the surface texture stays alone.
    if (const std::shared_ptr<ATexture>& reflection = material.GetReflectionTexture())
    {
        const GLuint id = HasMultitexture() ? LoadTexture(reflection) : 0;
        if (id != 0)
        {
            // Unit 1 stays selected when the method returns, on the client side too, so code that
            // follows has to choose unit 0 itself, as the mesh and sky drawing do.
            ClientActiveUnit(GL_TEXTURE1_ARB);
            ActiveUnit(GL_TEXTURE1_ARB);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, id);
            // Sphere mapping computes the coordinates from position and normal in eye space, so
            // the reflection moves with the view and needs no texture coordinates from the mesh,
            // though it does need normals.
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
            // The third operand reads the alpha of this constant: a reflection of 0.8 over a
            // surface of 0.4 gives 0.15 x 0.8 + 0.85 x 0.4 = 0.46.
            const GLfloat share[4] = {ReflectionShare, ReflectionShare, ReflectionShare, ReflectionShare};
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, share);
            // share x reflection + (1 - share) x the result of unit 0.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        }
    }
}

// Undoes what SetMaterial switched on, going by the textures the style's material names now, so
// the material must not change between the two calls. Without a style, or with one that does not
// use its material, the state stays untouched.
void ARenderDeviceGL::UnsetStyle(AFaceStyle* style)
{
    if (!style || !style->IsUseMaterial())
        return;
    if (const std::shared_ptr<AMaterial>& material = style->GetMaterial())
    {
        if (material->GetDiffuseTexture())
        {
            ActiveUnit(GL_TEXTURE0_ARB);
            glDisable(GL_TEXTURE_2D);
        }
        if (material->GetReflectionTexture() && HasMultitexture())
        {
            ActiveUnit(GL_TEXTURE1_ARB);
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
    // SetMaterial switched tracking off; with it back on, SetColor again decides the colour of lit
    // surfaces.
    glEnable(GL_COLOR_MATERIAL);
}

void ARenderDeviceGL::SetLineWidth(float width)
{
    // OpenGL rejects a width of 0 or less and keeps the former one.
    glLineWidth(width);
}

// Fills the view with a vertical gradient and then sets up the light for the frame. Both matrices
// are left as identity, so the scene's projection and view have to be loaded after this call.
void ARenderDeviceGL::SetBackground(const AMath::ColourValue& top, const AMath::ColourValue& middle,
                                    const AMath::ColourValue& bottom)
{
    SetProjectionMatrix(AMath::Matrix4());
    SetViewMatrix(AMath::Matrix4());

    glDisable(GL_LIGHTING);
    // With the depth test off no depth is written either, so the background cannot hide what is
    // drawn later.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    // Two quads meet at y = 0 in the middle colour, and OpenGL blends between the corners: at y =
    // -0.5 the colour is half bottom, half middle.
    glBegin(GL_QUADS);
    glColor4f(bottom.r, bottom.g, bottom.b, bottom.a);
    glVertex2f(-1.0f, -1.0f);
    glColor4f(middle.r, middle.g, middle.b, middle.a);
    glVertex2f(-1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glColor4f(bottom.r, bottom.g, bottom.b, bottom.a);
    glVertex2f(1.0f, -1.0f);

    glColor4f(middle.r, middle.g, middle.b, middle.a);
    glVertex2f(-1.0f, 0.0f);
    glColor4f(top.r, top.g, top.b, top.a);
    glVertex2f(-1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glColor4f(middle.r, middle.g, middle.b, middle.a);
    glVertex2f(1.0f, 0.0f);
    glEnd();

    // A head light: directional along the view, given under the identity model-view so that it
    // stays fixed to the eye.
    const GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    // Depth test and lighting end up on whatever they were before, while blending stays off until
    // it is asked for.
    glEnable(GL_DEPTH_TEST);
    // Normals are brought back to unit length after the model-view transform; without this a
    // scaled model would be lit too bright or too dark.
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
}

void ARenderDeviceGL::SetEnviornment(const AEnvironment& environment)
{
    DrawSkyBox(environment.GetSkyBox().get(), environment.GetPosition());
}

void ARenderDeviceGL::SetLighting(bool on)
{
    if (on)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

void ARenderDeviceGL::SetBlend(bool on)
{
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void ARenderDeviceGL::SetRenderState(unsigned int flags, ARenderStatus::Value value)
{
    for (const auto& entry : RenderStateFlags)
    {
        if ((flags & entry.flag) == 0)
            continue;
        // Any value other than On switches the capability off.
        if (value == ARenderStatus::On)
            glEnable(entry.capability);
        else
            glDisable(entry.capability);
    }
}

// What a and b mean depends on the function: two factor numbers for blending, the side to cull in
// a (1 back, 0 front), or the comparison in a and its reference in b. Other values of a leave
// culling and the alpha test as they were.
void ARenderDeviceGL::SetRenderFunction(ARenderFunction::Enum function, unsigned int a, unsigned int b)
{
    switch (function)
    {
    case ARenderFunction::BlendFunction:
        glBlendFunc(BlendFactor(a), BlendFactor(b));
        break;
    case ARenderFunction::CullFace:
        if (a == 1)
            glCullFace(GL_BACK);
        else if (a == 0)
            glCullFace(GL_FRONT);
        break;
    case ARenderFunction::AlphaFunction:
        // With b = 0, fragments pass when their alpha is above 0.
        if (a == 0)
            glAlphaFunc(GL_GREATER, static_cast<GLfloat>(b));
        break;
    default:
        break;
    }
}

// Draws the outline only. Afterwards polygons are filled and lighting is on, whatever they were
// before, so a caller that wants another state must set it again. The occlusion test counts the
// samples of this drawing.
void ARenderDeviceGL::Draw(const AMath::AxisAlignedBox& box)
{
    // The box's corners in the numbering the indices use.
    GLfloat corners[8 * 3];
    const std::array<AMath::Vector3, 8> points = box.getAllCorners();
    for (size_t i = 0; i < points.size(); ++i)
    {
        corners[i * 3] = static_cast<GLfloat>(points[i].x);
        corners[i * 3 + 1] = static_cast<GLfloat>(points[i].y);
        corners[i * 3 + 2] = static_cast<GLfloat>(points[i].z);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    // OpenGL keeps the address and reads the corners during glDrawElements, so the local array has
    // to last just until that call returns. Disabling the array afterwards keeps later draws away
    // from it.
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glDrawElements(GL_QUADS, static_cast<GLsizei>(m_BoxIndices.size()), GL_UNSIGNED_INT, m_BoxIndices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void ARenderDeviceGL::Draw(ASubText* text)
{
    if (!text)
        return;
    // The label is drawn unlit and untextured on every unit; what it switches off, it switches
    // back, so the rest of the frame is lit and textured as before.
    GLint activeUnit = GL_TEXTURE0_ARB;
    if (HasMultitexture())
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &activeUnit);
    // Saves the enable switches and the current colour, so neither the label's colour nor the
    // disabled lighting reaches later drawing.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    if (HasMultitexture())
    {
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        // Two units are enough, because SetMaterial enables no texture beyond unit 1.
        for (GLint unit = 0; unit < std::min<GLint>(units, 2); ++unit)
        {
            ActiveUnit(GL_TEXTURE0_ARB + unit);
            glDisable(GL_TEXTURE_2D);
        }
        // The selected unit belongs to the texture attribute group, which the push above does not
        // save, so it is put back by hand.
        ActiveUnit(static_cast<GLenum>(activeUnit));
    }
    else
        glDisable(GL_TEXTURE_2D);
    SetColor(text->GetColor());
    DrawTextBitmap(text->GetText(), text->GetPosition());
    glPopAttrib();
}

void ARenderDeviceGL::DrawTextBitmap(const std::wstring& text, const AMath::Vector3& position)
{
    ATextBitmap bitmap;
    if (!AGlyphRasterizer::Instance().Rasterize(text, bitmap))
        return;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The padded width is passed as the bitmap's width, so with alignment 1 each row is read
    // exactly as stored: 64 bits are 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    // The raster colour is latched here from the current colour: the set bits draw in it.
    glRasterPos3f(static_cast<GLfloat>(position.x), static_cast<GLfloat>(position.y),
                  static_cast<GLfloat>(position.z));
    // With a zero origin the bitmap's lower left corner, not the start of its baseline, lands on
    // the raster position. If that position is clipped OpenGL marks it invalid and drops the whole
    // label, even where part of it would show.
    glBitmap(bitmap.m_PaddedWidth, bitmap.m_Height, 0.0f, 0.0f, 0.0f, 0.0f, bitmap.m_Bits.data());
    glPopClientAttrib();
}

void ARenderDeviceGL::Draw(ASubVertex* vertex)
{
    if (!vertex)
        return;
    const AMath::Vector3& point = vertex->GetVertex();
    glBegin(GL_POINTS);
    glVertex3d(point.x, point.y, point.z);
    glEnd();
}

void ARenderDeviceGL::Draw(ASubEdge* edge)
{
    if (!edge)
        return;
    const std::vector<float>& points = edge->VertexBuffer();
    // Coordinates that do not fill a triple are ignored: 10 floats make 3 points. A single point
    // draws nothing, as a strip needs two.
    const GLsizei count = static_cast<GLsizei>(points.size() / 3);
    if (count == 0)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    glDrawArrays(GL_LINE_STRIP, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void ARenderDeviceGL::Draw(ASubPolygon* polygon)
{
    if (!polygon)
        return;
    const std::vector<float>& vertices = polygon->VertexBuffer();
    const std::vector<float>& texCoords = polygon->TexCoordBuffer();
    const size_t count = vertices.size() / 3;
    // Texture coordinates count only when every corner has its pair.
    const bool textured = !texCoords.empty() && texCoords.size() >= count * 2;
    const AMath::Vector3& normal = polygon->GetNormal();
    // OpenGL guarantees a correct fill only for a convex outline, and fewer than three corners
    // draw nothing. The one normal set here serves all corners, so the polygon is shaded flat by
    // direction.
    glBegin(GL_POLYGON);
    glNormal3d(normal.x, normal.y, normal.z);
    for (size_t i = 0; i < count; ++i)
    {
        if (textured)
            glTexCoord2f(texCoords[i * 2], texCoords[i * 2 + 1]);
        glVertex3fv(&vertices[i * 3]);
    }
    glEnd();
}

// Draws indexed triangles straight from the mesh's buffers. Normals and texture coordinates are
// attached only when there are enough for the vertices; a mesh without them is still drawn.
void ARenderDeviceGL::Draw(ASubMesh* mesh)
{
    if (!mesh)
        return;
    const std::vector<float>& vertices = mesh->VertexBuffer();
    const std::vector<unsigned int>& indices = mesh->IndexBuffer();
    const std::vector<float>& normals = mesh->NormalBuffer();
    const std::vector<float>& texCoords = mesh->TexCoordBuffer();
    const size_t vertexCount = vertices.size() / 3;
    if (vertexCount == 0 || indices.empty())
        return;
    // The arrays are read where the indices point: an index past the vertices would read past the
    // buffers, so such a mesh is not drawn.
    if (*std::max_element(indices.begin(), indices.end()) >= vertexCount)
        return;

    // Components per vertex as the buffers' proportion gives them (two for u, v).
    const size_t texComponents = texCoords.size() * 3 / vertices.size();
    const bool textured = !texCoords.empty() && texComponents >= 1 && texComponents <= 4 &&
                          texCoords.size() >= texComponents * vertexCount;
    // Without its own normals the mesh is lit with whatever normal was set last.
    const bool lit = !normals.empty() && normals.size() >= vertexCount * 3;

    // Switches off on leaving exactly the arrays this call switched on. An array left enabled
    // would make a later draw read through a pointer into this mesh's buffers.
    struct ArraysOff
    {
        bool textured, lit;
        ~ArraysOff()
        {
            glDisableClientState(GL_VERTEX_ARRAY);
            if (textured)
            {
                ClientActiveUnit(GL_TEXTURE0_ARB);
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
            if (lit)
                glDisableClientState(GL_NORMAL_ARRAY);
        }
    } off{textured, lit};

    glEnableClientState(GL_VERTEX_ARRAY);
    if (textured)
    {
        ClientActiveUnit(GL_TEXTURE0_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(static_cast<GLint>(texComponents), GL_FLOAT, 0, Floats(texCoords));
    }
    if (lit)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, Floats(normals));
    }
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    // OpenGL ignores one or two indices left over after the last full triangle.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
}

// Draws the grid flat at the start position's z, then the three coordinate axes from the world
// origin, not from the plane's start. Ends with line width 1 and lighting on, whatever was set
// before.
void ARenderDeviceGL::DrawWorkingPlane(AWorkingPlane* plane)
{
    if (!plane)
        return;
    const AMath::Vector3& start = plane->GetStartPos();
    const AMath::Vector3& cell = plane->GetCellSize();
    const AMath::Vector3 cells = plane->GetCellCount();
    const AMath::Vector3& innerCount = plane->GetInnerCellCount();
    const AMath::Vector3 inner = plane->GetInnerCellSize();
    // Adding 0.5 makes the truncation in ClampedCount round to the nearest: 9.6 cells become 10.
    // The inner counts below are truncated without it.
    const int nx = ClampedCount(cells.x + 0.5, MaxGridCells);
    const int ny = ClampedCount(cells.y + 0.5, MaxGridCells);
    const int ix = ClampedCount(innerCount.x, MaxInnerCells);
    const int iy = ClampedCount(innerCount.y, MaxInnerCells);
    const double endX = start.x + nx * cell.x;
    const double endY = start.y + ny * cell.y;

    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    for (int r = 0; r <= nx; ++r)
    {
        const double x = start.x + r * cell.x;
        glColor3f(0.95f, 0.95f, 0.95f);
        glVertex3d(x, start.y, start.z);
        glVertex3d(x, endY, start.z);
        if (r == nx)
            continue;
        glColor3f(0.9f, 0.9f, 0.9f);
        for (int i = 1; i < ix; ++i)
        {
            glVertex3d(x + i * inner.x, start.y, start.z);
            glVertex3d(x + i * inner.x, endY, start.z);
        }
    }
    for (int r = 0; r <= ny; ++r)
    {
        const double y = start.y + r * cell.y;
        glColor3f(0.95f, 0.95f, 0.95f);
        glVertex3d(start.x, y, start.z);
        glVertex3d(endX, y, start.z);
        if (r == ny)
            continue;
        glColor3f(0.9f, 0.9f, 0.9f);
        for (int i = 1; i < iy; ++i)
        {
            glVertex3d(start.x, y + i * inner.y, start.z);
            glVertex3d(endX, y + i * inner.y, start.z);
        }
    }
    glEnd();

    // The axes scale with the zoom factor: a factor of 2 makes them 6 units long.
    const double axis = 3.0 * plane->GetZoomFactor();
    // The line width cannot change between glBegin and glEnd, so the axes need a batch of their
    // own.
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(axis, 0.0, 0.0);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, axis, 0.0);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, 0.0, axis);
    glEnd();
    glLineWidth(1.0f);
    glEnable(GL_LIGHTING);
}

// Draws a cube reaching one unit each way from the given position. It writes no depth, so whatever
// is drawn later covers it; drawn after the scene, it would paint over the scene instead.
void ARenderDeviceGL::DrawSkyBox(ASkyBox* box, const AMath::Vector3& position)
{
    if (!box)
        return;
    struct Corner
    {
        GLfloat s, t, x, y, z;
    };
    struct Face
    {
        ASkyBox::SkyBoxSide side;
        Corner corners[4];
    };
    static const Face faces[] = {
        {ASkyBox::SideFront, {{0, 0, -1, 1, -1}, {1, 0, 1, 1, -1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1}}},
        {ASkyBox::SideLeft, {{0, 0, -1, -1, -1}, {1, 0, -1, 1, -1}, {1, 1, -1, 1, 1}, {0, 1, -1, -1, 1}}},
        {ASkyBox::SideBack, {{0, 0, 1, -1, -1}, {1, 0, -1, -1, -1}, {1, 1, -1, -1, 1}, {0, 1, 1, -1, 1}}},
        {ASkyBox::SideRight, {{0, 0, 1, 1, -1}, {1, 0, 1, -1, -1}, {1, 1, 1, -1, 1}, {0, 1, 1, 1, 1}}},
        {ASkyBox::SideUp, {{0, 1, -1, 1, 1}, {0, 0, 1, 1, 1}, {1, 0, 1, -1, 1}, {1, 1, -1, -1, 1}}},
        {ASkyBox::SideDown, {{0, 0, -1, -1, -1}, {0, 1, 1, -1, -1}, {1, 1, 1, 1, -1}, {1, 0, -1, 1, -1}}},
    };

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(position.x, position.y, position.z);
    // The texture state is saved too: the sky draws on unit 0 whatever a material left active.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    ActiveUnit(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    // White keeps the texture's colours unchanged where the texture is multiplied by the current
    // colour. The attributes saved above do not include that colour, so it is still white
    // afterwards.
    glColor3f(1.0f, 1.0f, 1.0f);
    for (const Face& face : faces)
    {
        // Loading comes before glBegin, since textures cannot be created or bound inside it. A
        // side that gives 0 binds the default texture; as long as that has no image, the face is
        // plain white.
        const GLuint id = LoadTexture(box->GetTexture(face.side));
        glBindTexture(GL_TEXTURE_2D, id);
        glBegin(GL_QUADS);
        for (const Corner& corner : face.corners)
        {
            glTexCoord2f(corner.s, corner.t);
            glVertex3f(corner.x, corner.y, corner.z);
        }
        glEnd();
    }
    glPopAttrib();
    glPopMatrix();
}

// Null until OpenGL has started (the plug-in starts it when it loads).
ARenderWindow* ARenderDeviceGL::GetOffsceenWindow()
{
    return AOpenGLInstance::Instance().GetOffscreenWindow();
}

// Returns the OpenGL name of a texture, loading its file on first use. The cache is keyed by the
// texture's name, and the same name with another file replaces the old entry. 0 means no texture
// or a failed load. The context must be current, as textures are created and deleted here.
unsigned int ARenderDeviceGL::LoadTexture(const std::shared_ptr<ATexture>& texture)
{
    if (!texture)
        return 0;
    const std::wstring& name = texture->GetName();
    const std::wstring& fileName = texture->GetFileName();
    auto found = m_TextureCache.find(name);
    if (found != m_TextureCache.end())
    {
        if (found->second.m_FileName == fileName)
            return found->second.m_Name;
        // Has to come before the erase, which makes the iterator invalid.
        if (found->second.m_Name != 0)
            glDeleteTextures(1, &found->second.m_Name);
        m_TextureCache.erase(found);
    }

    // The entry is made before the load, so a failure leaves it behind: the next call with the
    // same name and file is answered from the cache and neither reads the file nor asserts again.
    CachedTexture& entry = m_TextureCache[name];
    entry.m_Texture = texture;
    entry.m_FileName = fileName;
    std::shared_ptr<AImage> image = AImageLibrary::Instance().LoadImage(fileName);
    if (!image || !image->IsValid() || image->Width() <= 0 || image->Height() <= 0)
    {
        texture->SetTag(0);
        AcAssert::Assert(false, L"Failed to load " + fileName, __FILE__, __LINE__);
        // A file that is there but refused (a format outside the accepted ones, broken contents)
        // looks right to its user: say why.
        const std::wstring refusal = AImage::LastRefusal();
        if (!refusal.empty())
            ALogEvent(LOG_ERROR, L"Image not loaded: " + refusal).Raise();
        return 0;
    }

    // Rows as the image keeps them, bottom row first: 24- and 32-bit pixels in blue, green, red
    // (, alpha) order with rows padded to 4 bytes; any other layout goes through its RGB(A) copy.
    const GLsizei width = image->Width();
    const GLsizei height = image->Height();
    GLint internalFormat = GL_RGB;
    GLenum format = GL_BGR_EXT;
    GLint alignment = 4;
    const unsigned char* bits = image->GetBits();
    std::vector<unsigned char> converted;
    if (image->BPP() == 32)
    {
        internalFormat = GL_RGBA;
        format = GL_BGRA_EXT;
    }
    else if (image->BPP() != 24)
    {
        AImage::RgbBitmap rgb = image->CreateCompitableBitmap();
        if (rgb.IsEmpty() || rgb.Width != width || rgb.Height != height)
        {
            texture->SetTag(0);
            AcAssert::Assert(false, L"Failed to load " + fileName, __FILE__, __LINE__);
            return 0;
        }
        const size_t rowBytes = static_cast<size_t>(rgb.Width) * static_cast<size_t>(rgb.Channels);
        converted.resize(rowBytes * static_cast<size_t>(rgb.Height));
        // The copy holds its top row first and OpenGL wants the bottom row first, so the rows are
        // turned over: with 3 rows, row 0 takes source row 2.
        for (int row = 0; row < rgb.Height; ++row)
            std::copy_n(&rgb.Pixels[static_cast<size_t>(rgb.Height - 1 - row) * rowBytes], rowBytes,
                        &converted[static_cast<size_t>(row) * rowBytes]);
        internalFormat = rgb.Channels == 4 ? GL_RGBA : GL_RGB;
        format = rgb.Channels == 4 ? GL_RGBA : GL_RGB;
        // The converted rows have no padding: 5 pixels of 3 channels are 15 bytes, and alignment 4
        // would step 16 and skew the picture.
        alignment = 1;
        bits = converted.data();
    }

    GLint previous = 0;
    // Loading can happen in the middle of drawing, so the binding of the active unit is noted here
    // and put back after the upload.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Builds the full mipmap chain, which the mipmap filter in SetMaterial needs: with levels
    // missing, OpenGL would draw as if texturing were off. The pixels are copied during the call,
    // so the image and the converted buffer may go afterwards.
    gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, format, GL_UNSIGNED_BYTE, bits);
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));

    texture->SetTag(static_cast<int>(id));
    entry.m_Name = id;
    return id;
}

} // namespace ZymCore
