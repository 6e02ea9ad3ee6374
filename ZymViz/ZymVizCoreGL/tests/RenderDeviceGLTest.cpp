// The OpenGL render device drawing off-screen: whole frames against reference images, and the GL
// state each operation leaves behind.
#include "GlTestContext.h"

#include <GL/glew.h>

#include <ZymCoreImage/AImage.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymVizCore/ARenderContext.h>
#include <ZymVizCoreGL/ARenderDeviceGL.h>
#include <ZymVizData/AEdgeListEntity.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/ALineStyle.h>
#include <ZymVizData/AMaterial.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/APolygonEntity.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/ASkyBox.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ASubText.h>
#include <ZymVizData/ATexture.h>
#include <ZymVizData/ATopoEntity.h>
#include <ZymVizData/GrphUtil.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>

using namespace ZymCore;
using AMath::ColourValue;
using AMath::Vector3;

namespace
{

// A box as 24 corners (four a face, each face with its own normal) and 12 triangles, with texture
// coordinates spanning each face once when asked.
std::shared_ptr<ASubMesh> BoxMesh(const Vector3& lo, const Vector3& hi, bool withNormals = true,
                                  bool withTexCoords = false)
{
    // Corners are not shared between faces because each face needs its own normal: 6 faces of 4
    // corners give 24 vertices, and 2 triangles a face give 36 indices.
    auto mesh = std::make_shared<ASubMesh>();
    const double x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
    // Per face: the axis of its normal, the side, and the two in-plane axes.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            // Taking the axes in cyclic order makes u cross v point along +axis. For axis 1 that
            // is u = 2 and v = 0, and z cross x is y. The corner order below is therefore
            // counter-clockwise from the positive side, and the negative side needs its triangles
            // turned round.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // The index of this face's first corner, read before its corners are added. The buffer
            // holds three floats a vertex, so at the last face it has 60 floats and first is 20.
            const unsigned int first = static_cast<unsigned int>(mesh->VertexBuffer().size() / 3);
            const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& corner : corners)
            {
                // Chooses low (0) or high (1) for each coordinate. On the top face, with axis 2
                // and side 1, corner {1, 0} gives pick = {1, 0, 1}, which is the point (hi.x,
                // lo.y, hi.z).
                int pick[3];
                pick[axis] = side;
                pick[u] = corner[0];
                pick[v] = corner[1];
                mesh->VertexBuffer().insert(mesh->VertexBuffer().end(),
                                            {static_cast<float>(x[pick[0]]), static_cast<float>(y[pick[1]]),
                                             static_cast<float>(z[pick[2]])});
                float normal[3] = {0, 0, 0};
                normal[axis] = side ? 1.0f : -1.0f;
                if (withNormals)
                    mesh->NormalBuffer().insert(mesh->NormalBuffer().end(), normal, normal + 3);
                if (withTexCoords)
                    mesh->TexCoordBuffer().insert(
                        mesh->TexCoordBuffer().end(),
                        {static_cast<float>(corner[0]), static_cast<float>(corner[1])});
            }
            // Counter-clockwise seen from outside on the positive sides.
            if (side)
                mesh->IndexBuffer().insert(mesh->IndexBuffer().end(),
                                           {first, first + 1, first + 2, first, first + 2, first + 3});
            else
                mesh->IndexBuffer().insert(mesh->IndexBuffer().end(),
                                           {first, first + 2, first + 1, first, first + 3, first + 2});
        }
    mesh->SetBBox(AMath::AxisAlignedBox(lo, hi));
    return mesh;
}

// The twelve edges of a box, each one line strip.
std::shared_ptr<AEdgeListEntity> BoxEdges(const Vector3& lo, const Vector3& hi)
{
    auto edges = std::make_shared<AEdgeListEntity>();
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i +
    // 4 stands above corner i. The pairs rely on this: four bottom edges, four top edges, then the
    // four uprights.
    const Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& pair : pairs)
    {
        // Each edge holds its two end points as six floats. No bounding box is set here; the
        // entity that takes the edges gets one from its caller.
        auto edge = std::make_shared<ASubEdge>();
        for (int end : pair)
            edge->VertexBuffer().insert(
                edge->VertexBuffer().end(),
                {static_cast<float>(c[end].x), static_cast<float>(c[end].y), static_cast<float>(c[end].z)});
        edges->AddItem(edge);
    }
    return edges;
}

// A regular polygon of `corners` corners in the plane z = height, facing +z, with texture
// coordinates over its bounding square when asked.
std::shared_ptr<ASubPolygon> Polygon(const Vector3& centre, double radius, int corners,
                                     bool withTexCoords = false)
{
    auto polygon = std::make_shared<ASubPolygon>();
    for (int i = 0; i < corners; ++i)
    {
        // The eighth of a turn added to the angle sets a four-cornered polygon square to the axes,
        // with sides at radius / sqrt(2) from the centre. A radius of 20 * sqrt(2) gives a square
        // reaching exactly 20 each way.
        const double angle = 2.0 * M_PI * i / corners + M_PI / 4.0;
        const double dx = std::cos(angle), dy = std::sin(angle);
        polygon->VertexBuffer().insert(polygon->VertexBuffer().end(),
                                       {static_cast<float>(centre.x + radius * dx),
                                        static_cast<float>(centre.y + radius * dy),
                                        static_cast<float>(centre.z)});
        // The coordinates map the circle through the corners onto 0..1, with the centre at 0.5.
        // For a square, cos 45 degrees is 0.707, so they run from about 0.146 to 0.854 and stay
        // off the texture's border.
        if (withTexCoords)
            polygon->TexCoordBuffer().insert(
                polygon->TexCoordBuffer().end(),
                {static_cast<float>(0.5 + 0.5 * dx), static_cast<float>(0.5 + 0.5 * dy)});
    }
    polygon->SetNormal(Vector3::UNIT_Z);
    return polygon;
}

// Without a material the style carries a null one and the entity is drawn from the colour alone.
std::shared_ptr<AFaceStyle> FaceStyle(const ColourValue& colour,
                                      const std::shared_ptr<AMaterial>& material = nullptr)
{
    auto style = std::make_shared<AFaceStyle>();
    style->SetColor(colour);
    style->SetMaterial(material);
    return style;
}

std::shared_ptr<AMaterial> Material(const ColourValue& diffuse)
{
    auto material = std::make_shared<AMaterial>();
    // Ambient is three tenths of the diffuse colour, so sides turned from the light keep the same
    // hue: (0.9, 0.3, 0.2) gives (0.27, 0.09, 0.06). Its alpha stays 1 whatever the diffuse alpha
    // is.
    material->SetAmbient(ColourValue(diffuse.r * 0.3f, diffuse.g * 0.3f, diffuse.b * 0.3f, 1.0f));
    material->SetDiffuse(diffuse);
    material->SetSpecular(ColourValue(0.3f, 0.3f, 0.3f, 1.0f));
    material->SetEmission(ColourValue(0.0f, 0.0f, 0.0f, 1.0f));
    material->SetShininess(20.0f);
    return material;
}

std::shared_ptr<AEntitySceneNode> Node(const std::shared_ptr<AEntity>& entity,
                                       const std::shared_ptr<AFaceStyle>& face,
                                       const std::shared_ptr<ALineStyle>& line = nullptr)
{
    auto node = std::make_shared<AEntitySceneNode>();
    node->SetEntity(entity);
    // The box is taken from the entity at this moment, so callers set the entity's bounding box
    // before they call Node.
    node->SetBBox(entity->GetBBox());
    node->SetStyle(FaceStyleIndex, face);
    // The line style slot is left untouched when no style is given, instead of being filled with
    // null.
    if (line)
        node->SetStyle(LineStyleIndex, line);
    return node;
}

// Only describes a texture; the image file is not opened here. Name and file together identify it
// in the device's cache, so tests pick names with care. With mask on, the texture replaces the
// surface colour instead of being multiplied with it, which suits checks of exact colours.
std::shared_ptr<ATexture> Texture(const std::wstring& name, const std::string& file, bool mask = false)
{
    auto texture = std::make_shared<ATexture>();
    texture->SetName(name);
    texture->SetFileName(AStringUtil::Utf82W(file));
    texture->SetEnableMask(mask);
    return texture;
}

// Writes a square image of `size` pixels whose colour at (x, y) (from the bottom left) the
// function gives as red, green, blue, alpha; 24 or 32 bits a pixel.
template <class Colour> std::string WriteImage(const std::string& path, int size, int bpp, Colour colour)
{
    const int bytes = bpp / 8;
    // Rows follow one another without padding. With the sizes used here a row is a multiple of
    // four bytes anyway: 8 pixels of 3 bytes make 24, and 64 make 192.
    std::vector<unsigned char> bits(static_cast<size_t>(size * size * bytes));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const std::array<unsigned char, 4> rgba = colour(x, y);
            // Row 0 is the bottom row. The bytes of a pixel go in as blue, green, red and then
            // alpha, so the function's red-first order is turned round here.
            unsigned char* out = &bits[static_cast<size_t>((y * size + x) * bytes)];
            out[0] = rgba[2];
            out[1] = rgba[1];
            out[2] = rgba[0];
            if (bytes == 4)
                out[3] = rgba[3];
        }
    AImage image;
    // A failed step is recorded as a test failure but does not stop the function, and the path is
    // returned all the same.
    EXPECT_TRUE(image.LoadFromRawBits(bits.data(), size, size, bpp));
    EXPECT_TRUE(image.SaveImage(AStringUtil::Utf82W(path)));
    return path;
}

std::string Checker(const std::string& path)
{
    // The 64 pixels a side make four by four tiles of 16 pixels. Pixel (20, 5) has 1 + 0 = 1,
    // which is odd, and gets the yellow; pixel (0, 0) gets the blue. The pattern has a direction
    // and a scale, so a turned or stretched texture shows in the reference image.
    return WriteImage(path, 64, 24,
                      [](int x, int y) -> std::array<unsigned char, 4>
                      {
                          return ((x / 16) + (y / 16)) % 2 ? std::array<unsigned char, 4>{240, 200, 40, 255}
                                                           : std::array<unsigned char, 4>{40, 90, 200, 255};
                      });
}

std::string Plain(const std::string& path, int bpp, unsigned char r, unsigned char g, unsigned char b)
{
    // With one colour all over, a sample taken at any point gives the same value, whatever the
    // filtering or the texture coordinates.
    return WriteImage(path, 8, bpp, [=](int, int) { return std::array<unsigned char, 4>{r, g, b, 255}; });
}

unsigned int Rgb(unsigned char r, unsigned char g, unsigned char b)
{
    // Packs red into the highest of three bytes: (255, 128, 0) becomes 0xFF8000.
    return (r << 16) | (g << 8) | b;
}

::testing::AssertionResult Near(unsigned int actual, unsigned int expected, int tolerance = 3)
{
    // The bytes are compared one by one, since the packed numbers would mislead: 0x010000 and
    // 0x00FFFF differ by 1 as numbers but by 255 in green and in blue. A channel may be off by the
    // tolerance itself, so with 3 the value 252 passes for 255.
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) -
                     static_cast<int>((expected >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    return ::testing::AssertionSuccess();
}

// Frames drawn by the render core through the OpenGL device into the test context.
class GlFrame : public ZymTest::GlTest
{
protected:
    void SetUp() override
    {
        ZymTest::GlTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before the context is used.
        if (IsSkipped())
            return;
        m_Target = std::make_unique<ZymTest::GlTestTarget>(*m_Gl);
        m_Target->Initialize();
        // Frames are drawn without a sky unless a test puts one in, as the perspective test does.
        m_Scene.GetEnviornment()->SetSkyBox(nullptr);
    }

    // An orthographic view of about `width` world units, looking from `eye` at the origin.
    void Look(const Vector3& eye, float width)
    {
        // The zoom is the wanted width divided by the viewport's extents, and the projection
        // matrix has to be recomputed before it counts. The eye must not be the origin, which
        // would leave no direction to look in, nor lie on the z axis, where the view direction
        // would be parallel to the up vector.
        AViewport& viewport = *m_Target->GetViewport();
        viewport.SetZoom(width / viewport.Extents());
        viewport.UpdateProjectionMatrix();
        m_Scene.GetCamera()->ViewMatrix(
            GrphUtil::ComputeViewMatrix(eye, -eye.normalisedCopy(), Vector3::UNIT_Z));
    }

    void Render()
    {
        // A context is made for each frame and borrows the target and the scene, so changes a test
        // makes to either before calling Render are in the picture.
        ARenderContext context(m_Target.get(), &m_Scene);
        context.Render();
    }

    // The cast is unchecked and relies on the target having made an OpenGL device; it can be used
    // only after SetUp has built the target.
    ARenderDeviceGL& Device() { return static_cast<ARenderDeviceGL&>(*m_Target->GetDevice()); }

    // Held by pointer because it needs the GL context, which is there only once the base SetUp has
    // run.
    std::unique_ptr<ZymTest::GlTestTarget> m_Target;
    ASceneManager m_Scene;
    ZymTest::TempFolder m_Folder;
};

// The frame of a model: the grid with its axes, a lit box with its edges, a polygon and a label.
TEST_F(GlFrame, ALitBoxWithEdgesAPolygonALabelAndTheGrid)
{
    Look(Vector3(600, -800, 700), 1300);
    // A cube of 300 units standing on the plane z = 0, left of the origin, so that the polygon on
    // the right does not overlap it in plan.
    const Vector3 lo(-350, -150, 0), hi(-50, 150, 300);
    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(BoxMesh(lo, hi));
    auto box = std::make_shared<ATopoEntity>();
    box->SetFaces(faces);
    box->SetEdges(BoxEdges(lo, hi));
    // The bounding box goes on the combined entity, because that is the one Node reads; the faces
    // and edges inside it are not asked.
    box->SetBBox(AMath::AxisAlignedBox(lo, hi));
    auto edgeStyle = std::make_shared<ALineStyle>();
    edgeStyle->SetColor(ColourValue(0.1f, 0.1f, 0.1f, 1.0f));
    edgeStyle->SetLineWidth(2.0f);
    m_Scene.AddNode(
        Node(box, FaceStyle(ColourValue(0.5f, 0.5f, 0.5f, 1.0f), Material(ColourValue(0.9f, 0.3f, 0.2f))),
             edgeStyle),
        ASceneManager::SceneLayer);

    auto polygon = std::make_shared<APolygonEntity>();
    polygon->SetItem(Polygon(Vector3(250, 100, 50), 180, 5));
    // The bounds are those of the circle around the polygon: 250 plus and minus 180 gives 70 to
    // 430, and 100 plus and minus 180 gives -80 to 280. They have no depth, as the polygon is flat
    // at z = 50.
    polygon->SetBBox(AMath::AxisAlignedBox(Vector3(70, -80, 50), Vector3(430, 280, 50)));
    m_Scene.AddNode(Node(polygon, FaceStyle(ColourValue(0.2f, 0.4f, 0.9f, 1.0f))), ASceneManager::SceneLayer);
    Render();

    // The label is not part of the scene. It goes straight to the device after the frame and is
    // placed by the view and projection the frame left there, 20 units above the middle of the
    // box's top.
    ASubText label;
    label.SetText(L"Box 300");
    label.SetColor(ColourValue(0.0f, 0.0f, 0.0f, 1.0f));
    label.SetPosition(Vector3(-200, 0, 320));
    Device().Draw(&label);

    EXPECT_TRUE(ZymTest::MatchesReferenceImage(m_Gl->ReadPixels(), Width, Height, "frame_model.png"));
    // OpenGL keeps an error until it is asked for, so one query at the end answers for the calls
    // before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Textured materials: a surface texture modulated by the lit colour with a reflection blended over
// it, and a masked texture that replaces the colour.
TEST_F(GlFrame, TexturedMaterialsModulateReplaceAndReflect)
{
    Look(Vector3(300, -500, 900), 900);
    // Without the grid the picture holds nothing but the two textured bodies.
    m_Target->GetRenderState().m_WorkplaneOn = false;
    auto checker = Material(ColourValue(1.0f, 1.0f, 1.0f));
    // The file is written as this line runs, so it is there by the time the frame is drawn and the
    // texture is loaded.
    checker->SetDiffuseTexture(Texture(L"checker", Checker(m_Folder.File("checker.png"))));
    checker->SetReflectionTexture(Texture(L"sky", Plain(m_Folder.File("white.png"), 24, 255, 255, 255)));
    auto faces = std::make_shared<AMeshListEntity>();
    faces->AddItem(BoxMesh(Vector3(-350, -150, 0), Vector3(-50, 150, 300), true, true));
    faces->SetBBox(AMath::AxisAlignedBox(Vector3(-350, -150, 0), Vector3(-50, 150, 300)));
    m_Scene.AddNode(Node(faces, FaceStyle(ColourValue(1, 1, 1, 1), checker)), ASceneManager::SceneLayer);

    auto masked = Material(ColourValue(1.0f, 1.0f, 1.0f));
    // The same picture under a second name. The cache goes by name and file, so the masked texture
    // gets an entry apart from the unmasked one.
    masked->SetDiffuseTexture(Texture(L"checker masked", Checker(m_Folder.File("checker.png")), true));
    auto polygon = std::make_shared<APolygonEntity>();
    polygon->SetItem(Polygon(Vector3(200, 0, 0), 200, 4, true));
    // The bounds are again those of the circle, and so wider than the square: its sides lie at 200
    // / sqrt(2), about 141, from the centre, which is x from 59 to 341.
    polygon->SetBBox(AMath::AxisAlignedBox(Vector3(0, -200, 0), Vector3(400, 200, 0)));
    m_Scene.AddNode(Node(polygon, FaceStyle(ColourValue(1, 1, 1, 1), masked)), ASceneManager::SceneLayer);
    Render();

    EXPECT_TRUE(ZymTest::MatchesReferenceImage(m_Gl->ReadPixels(), Width, Height, "frame_textured.png"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// In perspective the stock sky box surrounds the eye, covered by the grid drawn after it.
TEST_F(GlFrame, PerspectiveViewsShowTheSkyBox)
{
    m_Scene.GetEnviornment()->SetSkyBox(std::make_shared<ASkyBox>());
    m_Target->GetViewport()->SetType(AViewport::PT_PERSPECTIVE);
    // Look is not used here, as it sets an orthographic zoom and aims at the origin. This view
    // tilts down by about 8.5 degrees and meets the plane z = 0 some 1667 units ahead of the eye,
    // so both sky and ground are in the picture.
    m_Scene.GetCamera()->ViewMatrix(GrphUtil::ComputeViewMatrix(
        Vector3(0, -900, 250), Vector3(0, 1, -0.15).normalisedCopy(), Vector3::UNIT_Z));
    // Capturing starts just before the frame. The empty list then says that the stock sky images
    // were found and loaded without a message.
    ZymTest::LogCapture log;
    Render();
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {}));
    EXPECT_TRUE(ZymTest::MatchesReferenceImage(m_Gl->ReadPixels(), Width, Height, "frame_sky_box.png"));
}

// The device with its grid drawing, which only the frame drawer reaches otherwise.
class OpenDevice : public ARenderDeviceGL
{
public:
    using ARenderDeviceGL::DrawWorkingPlane;
};

// The device alone on the test context: an orthographic pixel projection, y up.
class GlDevice : public ZymTest::GlTest
{
protected:
    void SetUp() override
    {
        ZymTest::GlTest::SetUp();
        if (IsSkipped())
            return;
        glViewport(0, 0, Width, Height);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With depth testing off, a later drawing covers an earlier one whatever its z, so tests
        // can clear the colour buffer alone between steps.
        glDisable(GL_DEPTH_TEST);
        // One world unit is one pixel, and z may run from -10 to 10. World y counts up from the
        // bottom while the context's pixel rows count down from the top, so tests read world row y
        // at Height - 1 - y.
        m_Device.SetProjectionMatrix(GrphUtil::ComputeOrthoProjection(0, Width, 0, Height, -10, 10));
        m_Device.SetViewMatrix(AMath::Matrix4());
    }

    // A texture-replaced square over the pixels (20..60, 20..60), sampled at its centre.
    unsigned int TexturedSquare(const std::shared_ptr<ATexture>& texture)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        // Works on a copy, so each call has a material of its own that differs only in its
        // texture.
        AMaterial material = *Material(ColourValue(1, 1, 1));
        material.SetDiffuseTexture(texture);
        // SetMaterial loads the texture and switches the texture units on; UnsetStyle below
        // switches them off again. Without that second step the next square, or a check of the GL
        // state, would start from this one's texturing.
        m_Device.SetMaterial(material);
        // The corners lie at 45 degrees, so a radius of 20 * sqrt(2) puts them 20 pixels from the
        // centre on each axis.
        auto square = Polygon(Vector3(40, 40, 0), 20 * std::sqrt(2.0), 4, true);
        m_Device.Draw(square.get());
        AFaceStyle style;
        style.SetMaterial(std::make_shared<AMaterial>(material));
        m_Device.UnsetStyle(&style);
        // The square is 40 pixels wide and the sample is taken at its middle, well away from edges
        // where coverage could vary.
        return m_Gl->Pixel(40, Height - 40);
    }

    // The framework builds a new fixture for every test, so each test begins with its own device.
    OpenDevice m_Device;
    ZymTest::TempFolder m_Folder;
};

TEST_F(GlDevice, ATextSwitchesBackTheLightingAndTexturingItTurnedOff)
{
    // Each state is set to a value that drawing a text has reason to change. Texturing is switched
    // per unit, so it is turned on in both, and unit 1 is left active to see whether the text
    // returns to it.
    glEnable(GL_LIGHTING);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    // The channels differ from one another and from the red of the text, so a colour left over
    // from the text cannot pass for this one.
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    ASubText text;
    text.SetText(L"Label");
    text.SetColor(ColourValue(1, 0, 0, 1));
    text.SetPosition(Vector3(10, 10, 0));
    m_Device.Draw(&text);

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // glIsEnabled answers for the active unit, so this has to be asked before the switch to unit 0
    // further down.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)); // unit 1, still the active one
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE1_ARB);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
}

// The bitmap's lower left corner stands at the text position, drawn in the text colour whatever
// that colour is; a position outside the view draws nothing.
TEST_F(GlDevice, TextsStandAtTheirPositionInTheirColour)
{
    struct Case
    {
        ColourValue colour;
        unsigned int rgb;
    };
    // Black is the case where a colour could be mistaken for none at all. The second colour
    // differs in all channels; its green of 0.5 is 127.5 out of 255, which may round either way,
    // hence the tolerance of 1 below.
    for (const Case& c :
         {Case{ColourValue(0, 0, 0, 1), Rgb(0, 0, 0)}, Case{ColourValue(1, 0.5f, 0, 1), Rgb(255, 128, 0)}})
    {
        glClear(GL_COLOR_BUFFER_BIT);
        // Lighting is on so that a text shaded by the lights, instead of drawn in its plain
        // colour, would be noticed.
        glEnable(GL_LIGHTING);
        ASubText text;
        text.SetText(L"Hxp");
        text.SetColor(c.colour);
        text.SetPosition(Vector3(30, 40, 0));
        m_Device.Draw(&text);
        // The second text starts 500 pixels left of the view. Both drawings go into one picture,
        // so ink from this one would be counted with the rest and held to the same bounds.
        text.SetPosition(Vector3(-500, 40, 0));
        m_Device.Draw(&text);

        const std::vector<unsigned char> pixels = m_Gl->ReadPixels();
        // The limits start at the opposite ends, so the first inked pixel sets all four. If
        // nothing is drawn, maxX stays -1 and the count of ink fails first.
        int inked = 0, minX = Width, maxX = -1, minY = Height, maxY = -1;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
            {
                const unsigned char* p = &pixels[static_cast<size_t>((y * Width + x) * 3)];
                const unsigned int rgb = Rgb(p[0], p[1], p[2]);
                // White is the cleared background, so neither case may use white as its text
                // colour. Every other pixel must match the text colour, which also rules out
                // blended edges.
                if (rgb == Rgb(255, 255, 255))
                    continue;
                EXPECT_TRUE(Near(rgb, c.rgb, 1)) << x << ", " << y;
                ++inked;
                // Turns the row counted from the top into world y: the last row, Height - 1,
                // becomes 0.
                const int up = Height - 1 - y;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, up),
                maxY = std::max(maxY, up);
            }
        EXPECT_GT(inked, 20);
        // Together the bounds keep the ink inside a field 40 pixels wide and 20 high whose lower
        // left corner is the text position.
        EXPECT_GE(minX, 30);
        EXPECT_LT(maxX, 30 + 40);
        EXPECT_GE(minY, 40);
        EXPECT_LT(maxY, 40 + 20);
        EXPECT_LE(minY, 41); // the descender of "p" reaches the bottom rows
    }
}

TEST_F(GlDevice, ABoxOutlineLeavesLightingOnAndFacesFilled)
{
    // Both states start opposite to what is expected afterwards, so the checks pass only if the
    // drawing sets them itself.
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    glColor3f(0, 0, 0);
    // The half pixels put the outline through pixel centres: x = 20.5 is the middle of column 20,
    // the column read below.
    m_Device.Draw(AMath::AxisAlignedBox(Vector3(20.5, 20.5, -1), Vector3(100.5, 80.5, 1)));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLint modes[2] = {0, 0};
    // The query returns two values, the mode for front faces and the mode for back faces, so the
    // array needs both places.
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);
    // Outline only: the corner is drawn, the middle is not.
    EXPECT_TRUE(Near(m_Gl->Pixel(20, Height - 1 - 50), Rgb(0, 0, 0)));
    // Column 60 and row 50 lie in the middle of the box, where a filled box would be black.
    EXPECT_TRUE(Near(m_Gl->Pixel(60, Height - 1 - 50), Rgb(255, 255, 255)));
}

TEST_F(GlDevice, RenderStatesAndFunctions)
{
    // Several flags at once, on and off.
    m_Device.SetRenderState(1 | 8 | 16, ARenderStatus::On);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST) && glIsEnabled(GL_CULL_FACE) && glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    m_Device.SetRenderState(2 | 4, ARenderStatus::On);
    EXPECT_TRUE(glIsEnabled(GL_BLEND) && glIsEnabled(GL_LIGHTING));
    // 31 is 1 + 2 + 4 + 8 + 16, the five flags together, so one call has to switch all of them
    // off.
    m_Device.SetRenderState(31, ARenderStatus::Off);
    for (GLenum capability : {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_CULL_FACE, GL_ALPHA_TEST})
        EXPECT_FALSE(glIsEnabled(capability));

    // The expected values cover all three functions in each case, so a call that changes a
    // function other than its own is noticed too. Source and destination factors are numbered
    // separately: source 2 and destination 7 both come out as GL_SRC_ALPHA.
    struct Case
    {
        ARenderFunction::Enum kind;
        unsigned int a, b;
        GLint source, destination, cull, alphaFunction;
        float alphaReference;
    };
    // Each case starts from blend (one, zero), cull back, alpha (always, 0).
    const Case cases[] = {
        {ARenderFunction::BlendFunction, 1, 3, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_BACK, GL_ALWAYS, 0},
        {ARenderFunction::BlendFunction, 0, 7, GL_ZERO, GL_SRC_ALPHA, GL_BACK, GL_ALWAYS, 0},
        {ARenderFunction::BlendFunction, 2, 1, GL_SRC_ALPHA, GL_ONE, GL_BACK, GL_ALWAYS, 0},
        {ARenderFunction::CullFace, 0, 0, GL_ONE, GL_ZERO, GL_FRONT, GL_ALWAYS, 0},
        {ARenderFunction::CullFace, 5, 0, GL_ONE, GL_ZERO, GL_BACK, GL_ALWAYS, 0},
        {ARenderFunction::AlphaFunction, 0, 1, GL_ONE, GL_ZERO, GL_BACK, GL_GREATER, 1},
        {ARenderFunction::AlphaFunction, 1, 1, GL_ONE, GL_ZERO, GL_BACK, GL_ALWAYS, 0},
        {static_cast<ARenderFunction::Enum>(4), 1, 1, GL_ONE, GL_ZERO, GL_BACK, GL_ALWAYS, 0},
    };
    for (const Case& c : cases)
    {
        // Resets what the previous case left, so the cases do not depend on their order. Those
        // that expect the starting values, such as kind 4, would otherwise see the settings of an
        // earlier one.
        glBlendFunc(GL_ONE, GL_ZERO);
        glCullFace(GL_BACK);
        glAlphaFunc(GL_ALWAYS, 0);
        m_Device.SetRenderFunction(c.kind, c.a, c.b);
        GLint source = 0, destination = 0, cull = 0, alpha = 0;
        // OpenGL keeps the reference between 0 and 1, so -1 can survive only if the query writes
        // nothing.
        GLfloat reference = -1;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetIntegerv(GL_CULL_FACE_MODE, &cull);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &alpha);
        glGetFloatv(GL_ALPHA_TEST_REF, &reference);
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " a " << c.a << " b " << c.b);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(destination, c.destination);
        EXPECT_EQ(cull, c.cull);
        EXPECT_EQ(alpha, c.alphaFunction);
        EXPECT_FLOAT_EQ(reference, c.alphaReference);
    }
}

TEST_F(GlDevice, TexturesAreLoadedOncePerNameAndFile)
{
    const std::string red = Plain(m_Folder.File("red.png"), 24, 255, 0, 0);
    const std::string green = Plain(m_Folder.File("green.png"), 24, 0, 255, 0);
    auto first = Texture(L"paint", red);
    // The result is the GL texture name, which is also stored in the texture's tag. Zero stands
    // for no texture.
    const unsigned int id = m_Device.LoadTexture(first);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(first->GetTag(), static_cast<int>(id));
    EXPECT_TRUE(glIsTexture(id));

    // The same name and file: the cached name, and this texture's tag is left alone.
    auto again = Texture(L"paint", red);
    EXPECT_EQ(m_Device.LoadTexture(again), id);
    EXPECT_EQ(again->GetTag(), 0);

    // Another file under the name: the old texture goes, a new one comes.
    auto other = Texture(L"paint", green);
    const unsigned int otherId = m_Device.LoadTexture(other);
    ASSERT_NE(otherId, 0u);
    // OpenGL may hand out a freed name again. If the new texture got the old number, that name is
    // rightly a texture, so the old one must be gone only when the numbers differ.
    EXPECT_FALSE(glIsTexture(id) && id != otherId);
    // The texture is unmasked and so multiplied by the current colour, which this test leaves at
    // the white that OpenGL starts with; green comes through unchanged.
    EXPECT_TRUE(Near(TexturedSquare(other), Rgb(0, 255, 0)));

    // Loading leaves the active unit's binding as it was.
    glBindTexture(GL_TEXTURE_2D, otherId);
    m_Device.LoadTexture(Texture(L"fresh", red));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(otherId));
}

TEST_F(GlDevice, AMissingTextureImageIsReportedOnceAndDrawsUntextured)
{
    const std::string missing = m_Folder.File("missing.png");
    ZymTest::LogCapture log;
    auto texture = Texture(L"gone", missing);
    // An arbitrary tag other than zero makes it visible that a failed load resets it.
    texture->SetTag(77);
    EXPECT_EQ(m_Device.LoadTexture(texture), 0u);
    EXPECT_EQ(texture->GetTag(), 0);
    // A second texture object with the same name and file gets the same answer without another
    // attempt being logged, so the list below holds a single message.
    EXPECT_EQ(m_Device.LoadTexture(Texture(L"gone", missing)), 0u);
    EXPECT_TRUE(ZymTest::LoggedExactly(log, {"Failed to load " + missing}, ZymCore::LOG_CRITICAL));

    // The material's colour shows; texturing stays off.
    glDisable(GL_LIGHTING);
    // With lighting off the surface takes the current GL colour, so blue is expected here and not
    // the white of the material. A stray texture would change it.
    glColor3f(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Near(TexturedSquare(texture), Rgb(0, 0, 255)));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // A file that is there but of a refused format also says why.
    const std::string gif = m_Folder.File("paint.gif");
    // The length is given because the bytes contain zeros, at which a string built from the
    // literal alone would end: 6 + 7 + 1 = 14.
    const std::string gifBytes("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load opens it.
    std::ofstream(gif, std::ios::binary)
        .write(gifBytes.data(), static_cast<std::streamsize>(gifBytes.size()));
    // Drops the messages about the missing file, so the counts and positions below start at zero.
    log.Clear();
    EXPECT_EQ(m_Device.LoadTexture(Texture(L"refused", gif)), 0u);
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0], "Failed to load " + gif);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves the rest of its wording open.
    EXPECT_EQ(log.Messages()[1].rfind("Image not loaded: " + gif + ": image format GIF is not accepted", 0),
              0u)
        << log.Messages()[1];
    EXPECT_EQ(log.Levels()[1], ZymCore::LOG_ERROR);
}

// Pixels reach the texture in their own colours whatever the image's layout.
TEST_F(GlDevice, TextureImagesKeepTheirColours)
{
    struct Case
    {
        const char* file;
        int bpp;
    };
    glDisable(GL_LIGHTING);
    for (const Case& c : {Case{"rgb.png", 24}, Case{"rgba.png", 32}})
    {
        const std::string path = m_Folder.File(c.file);
        SCOPED_TRACE(path);
        // The three channels differ widely, so exchanged red and blue would read as (10, 30, 220)
        // and fail. Masking is on to get the texture's own colour, free of the surface colour.
        EXPECT_TRUE(
            Near(TexturedSquare(Texture(AStringUtil::Utf82W(c.file), Plain(path, c.bpp, 220, 30, 10), true)),
                 Rgb(220, 30, 10)));
    }
    // A grey-level image, one byte a pixel.
    const std::string grey = m_Folder.File("grey.pgm");
    {
        std::ofstream file(grey, std::ios::binary);
        // The header of a binary grey PGM: 6 by 6 pixels with values up to 255, followed by 36
        // bytes of 90. A row of 6 bytes is not a multiple of 4, the row alignment OpenGL assumes
        // by default.
        file << "P5\n6 6\n255\n" << std::string(36, static_cast<char>(90));
    }
    EXPECT_TRUE(Near(TexturedSquare(Texture(L"grey", grey, true)), Rgb(90, 90, 90)));
}

TEST_F(GlDevice, MaterialsSwitchTheirTextureUnitsAndUnsetStyleSwitchesThemOff)
{
    auto material = std::make_shared<AMaterial>();
    material->SetDiffuseTexture(Texture(L"surface", Plain(m_Folder.File("a.png"), 24, 10, 20, 30)));
    material->SetReflectionTexture(Texture(L"reflection", Plain(m_Folder.File("b.png"), 24, 200, 200, 200)));
    // Switched on first so that SetMaterial has something to switch off; UnsetStyle is expected to
    // bring it back at the end.
    glEnable(GL_COLOR_MATERIAL);
    m_Device.SetMaterial(*material);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    // Makes the unit active and leaves it so, which later lines depend on. The flags are
    // texturing, then generated s and t coordinates. The comparisons with 0 are needed because
    // braces do not allow GLboolean to narrow to bool.
    auto unitState = [](GLenum unit)
    {
        glActiveTextureARB(unit);
        return std::array<bool, 3>{glIsEnabled(GL_TEXTURE_2D) != 0, glIsEnabled(GL_TEXTURE_GEN_S) != 0,
                                   glIsEnabled(GL_TEXTURE_GEN_T) != 0};
    };
    // The surface texture on unit 0 uses the mesh's own coordinates, while the reflection on unit
    // 1 has its coordinates generated by OpenGL.
    EXPECT_EQ(unitState(GL_TEXTURE0_ARB), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(unitState(GL_TEXTURE1_ARB), (std::array<bool, 3>{true, true, true}));
    GLint mode = 0;
    // Reads the environment of unit 1, the one the last unitState call left active.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_COMBINE);

    // A style that does not use its material leaves everything on.
    AFaceStyle style;
    style.SetMaterial(material);
    // The style still holds the material; only the flag tells UnsetStyle that this material was
    // not applied through it.
    style.SetUseMaterial(false);
    m_Device.UnsetStyle(&style);
    EXPECT_EQ(unitState(GL_TEXTURE1_ARB), (std::array<bool, 3>{true, true, true}));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));

    style.SetUseMaterial(true);
    m_Device.UnsetStyle(&style);
    EXPECT_EQ(unitState(GL_TEXTURE0_ARB), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(unitState(GL_TEXTURE1_ARB), (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
}

// Meshes and polygons with partial data, and meshes whose indices point past their vertices.
TEST_F(GlDevice, MeshesAndPolygonsDrawWhatTheirBuffersHold)
{
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 0);
    // An array left enabled would make the next draw read from a buffer that may be gone by then,
    // so each mesh has to switch off what it switched on.
    auto arraysOff = []
    {
        return !glIsEnabled(GL_VERTEX_ARRAY) && !glIsEnabled(GL_NORMAL_ARRAY) &&
               !glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    };

    // Vertices only.
    auto bare = BoxMesh(Vector3(20, 20, 0), Vector3(60, 60, 1), false, false);
    m_Device.Draw(bare.get());
    EXPECT_TRUE(Near(m_Gl->Pixel(40, Height - 1 - 40), Rgb(0, 0, 0)));
    EXPECT_TRUE(arraysOff());

    // Normals and texture coordinates too short for the vertices are left out.
    auto partial = BoxMesh(Vector3(80, 20, 0), Vector3(120, 60, 1), true, true);
    // Six floats are 2 normals and four floats are 2 texture coordinates, against 24 vertices.
    // Reading them for every vertex would run past the end of both buffers.
    partial->NormalBuffer().resize(6);
    partial->TexCoordBuffer().resize(4);
    m_Device.Draw(partial.get());
    EXPECT_TRUE(Near(m_Gl->Pixel(100, Height - 1 - 40), Rgb(0, 0, 0)));
    EXPECT_TRUE(arraysOff());

    // An index past the vertices: nothing is drawn.
    glClear(GL_COLOR_BUFFER_BIT);
    auto broken = BoxMesh(Vector3(20, 20, 0), Vector3(60, 60, 1), true, true);
    // Valid indices go from 0 to 23. One bad index at the very end keeps the whole mesh from being
    // drawn, including the 11 triangles that are in order. The clear above matters, because the
    // first box covered the same pixels.
    broken->IndexBuffer().back() = 1000000;
    m_Device.Draw(broken.get());
    EXPECT_TRUE(Near(m_Gl->Pixel(40, Height - 1 - 40), Rgb(255, 255, 255)));
    EXPECT_TRUE(arraysOff());

    // A polygon draws through all its corners with texture coordinates or without.
    std::vector<unsigned char> drawn[2];
    // The flag doubles as the index into drawn: 0 without texture coordinates, 1 with them. No
    // texture is on, so the coordinates may not change a single pixel.
    for (bool textured : {false, true})
    {
        glClear(GL_COLOR_BUFFER_BIT);
        // The polygon is a temporary that lives until the end of the statement, so the plain
        // pointer is good for the length of the call.
        m_Device.Draw(Polygon(Vector3(80, 60, 0), 50, 7, textured).get());
        drawn[textured] = m_Gl->ReadPixels();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    // The centre has to be black, otherwise two empty pictures would also count as equal.
    EXPECT_TRUE(Near(m_Gl->Pixel(80, Height - 1 - 60), Rgb(0, 0, 0)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A sky box whose images are missing still draws (untextured), reporting each file once; a grid
// of absurd size is bounded.
TEST_F(GlDevice, SkyBoxWithoutImagesAndAnOversizedGrid)
{
    auto sky = std::make_shared<ASkyBox>();
    // All six sides name the same file, which is never written.
    for (int side = 0; side < 6; ++side)
        sky->SetTexture(static_cast<ASkyBox::SkyBoxSide>(side),
                        AStringUtil::Utf82W(m_Folder.File("none.png")));
    AEnvironment environment;
    environment.SetSkyBox(sky);
    ZymTest::LogCapture log;
    // Set twice on purpose: the second call must draw again without repeating the report of the
    // first.
    m_Device.SetEnviornment(environment);
    m_Device.SetEnviornment(environment);
    EXPECT_EQ(log.Messages().size(), 1u); // the six sides share one name and file
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    AWorkingPlane plane;
    plane.SetCellCount(Vector3(1e-9, 1e-9, 1));
    // A grid drawn literally with a thousand million inner cells each way would not finish in
    // reasonable time, so reaching the checks below already shows that the number of lines is
    // limited.
    plane.SetInnerCellCount(Vector3(1e9, 1e9, 1));
    m_Device.DrawWorkingPlane(&plane);
    // Like the box outline, the grid ends with lighting switched on.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
