// The recording device and window of the render core's tests.
#include "VizCoreTestUtil.h"

#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AMaterial.h>
#include <ZymVizData/ASubEdge.h>
#include <ZymVizData/ASubMesh.h>
#include <ZymVizData/ASubPolygon.h>
#include <ZymVizData/ASubText.h>
#include <ZymVizData/ASubVertex.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/AWorkingPlane.h>

#include <cstdio>

namespace ZymTest
{

namespace
{

// Turns device calls into lines of text that tests can compare. The formatting helpers give each
// number, matrix and colour one fixed spelling, and each override of the device adds one line to
// Log. The window adds its frame marks to the same log, so the order between window and device
// calls is kept. The clock fixture swaps the tick source for a counter that the test controls and
// puts the former source back afterwards.
std::string Number(double value)
{
    char text[32];
    // The test is true for negative zero too, which would otherwise print as -0 and make equal
    // matrices differ in text. Six significant digits also hide small rounding noise, so
    // 0.30000001 reads 0.3.
    std::snprintf(text, sizeof text, "%.6g", value == 0.0 ? 0.0 : value);
    return text;
}

} // namespace

// Rows are parted by bars: the identity reads [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1].
std::string FormatMatrix(const AMath::Matrix4& matrix)
{
    std::string text = "[";
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            text += Number(matrix[row][column]);
            if (column < 3)
                text += " ";
        }
        text += row < 3 ? " | " : "]";
    }
    return text;
}

// Gives, for instance, (0.25, 0.5, 0.75, 1), with alpha last. Tests spell this form out, so a
// change of spacing breaks them.
std::string FormatColour(const AMath::ColourValue& colour)
{
    return "(" + Number(colour.r) + ", " + Number(colour.g) + ", " + Number(colour.b) + ", " +
           Number(colour.a) + ")";
}

// The closing newline is part of what tests match: searching for "Draw text 7\n" cannot hit a line
// that ends in 70.
void RecordingDevice::Line(const std::string& text)
{
    Log += text + "\n";
}

void RecordingDevice::Destroy()
{
    Line("Destroy");
}

void RecordingDevice::SetViewport(const ZymCore::AViewport& viewport)
{
    Line("SetViewport " + Number(viewport.GetX()) + " " + Number(viewport.GetY()) + " " +
         Number(viewport.GetWidth()) + " " + Number(viewport.GetHeight()));
}

void RecordingDevice::SetProjectionMatrix(const AMath::Matrix4& matrix)
{
    Line("SetProjectionMatrix " + FormatMatrix(matrix));
}

void RecordingDevice::SetViewMatrix(const AMath::Matrix4& matrix)
{
    Line("SetViewMatrix " + FormatMatrix(matrix));
}

void RecordingDevice::ApplyMatrix(const AMath::Matrix4& matrix)
{
    Line("ApplyMatrix " + FormatMatrix(matrix));
}

void RecordingDevice::MulitMatrix(const AMath::Matrix4& matrix)
{
    Line("MulitMatrix " + FormatMatrix(matrix));
}

void RecordingDevice::PushMatrix()
{
    Line("PushMatrix");
}

void RecordingDevice::PopMatrix()
{
    Line("PopMatrix");
}

void RecordingDevice::SetColor(unsigned int r, unsigned int g, unsigned int b)
{
    // No brackets or commas here, so the log shows which of the two SetColor overloads was called.
    Line("SetColor " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
}

void RecordingDevice::SetColor(const AMath::ColourValue& colour)
{
    Line("SetColor " + FormatColour(colour));
}

void RecordingDevice::SetColorMaterial(bool on)
{
    Line(std::string("SetColorMaterial ") + (on ? "on" : "off"));
}

void RecordingDevice::SetMaterial(const ZymCore::AMaterial& material)
{
    std::string text = "SetMaterial diffuse " + FormatColour(material.GetDiffuse());
    // The texture is optional; without one the line ends after the diffuse colour.
    if (material.GetDiffuseTexture())
    {
        // Kept in a local so that both iterators below come from the same string. Each wide
        // character is narrowed on its own, which suits plain ASCII names.
        std::wstring name = material.GetDiffuseTexture()->GetName();
        text += " texture " + std::string(name.begin(), name.end());
    }
    Line(text);
}

void RecordingDevice::UnsetStyle(ZymCore::AFaceStyle* style)
{
    // Reads the style, so the caller must pass one that is not null.
    Line(std::string("UnsetStyle use-material ") + (style->IsUseMaterial() ? "on" : "off"));
}

void RecordingDevice::SetLineWidth(float width)
{
    Line("SetLineWidth " + Number(width));
}

void RecordingDevice::SetBackground(const AMath::ColourValue& top, const AMath::ColourValue& middle,
                                    const AMath::ColourValue& bottom)
{
    Line("SetBackground " + FormatColour(top) + " " + FormatColour(middle) + " " + FormatColour(bottom));
}

void RecordingDevice::SetEnviornment(const ZymCore::AEnvironment&)
{
    Line("SetEnviornment");
}

void RecordingDevice::SetLighting(bool on)
{
    Line(std::string("SetLighting ") + (on ? "on" : "off"));
}

void RecordingDevice::SetBlend(bool on)
{
    Line(std::string("SetBlend ") + (on ? "on" : "off"));
}

void RecordingDevice::SetRenderState(unsigned int flags, ZymCore::ARenderStatus::Value value)
{
    // The status is written as its number, so tests expect lines such as "SetRenderState 4 0".
    Line("SetRenderState " + std::to_string(flags) + " " + std::to_string(static_cast<int>(value)));
}

void RecordingDevice::SetRenderFunction(ZymCore::ARenderFunction::Enum function, unsigned int a,
                                        unsigned int b)
{
    Line("SetRenderFunction " + std::to_string(static_cast<int>(function)) + " " + std::to_string(a) + " " +
         std::to_string(b));
}

void RecordingDevice::Draw(const AMath::AxisAlignedBox& box)
{
    // A null box has no corners worth reading, so it gets a line of its own before they are asked
    // for.
    if (box.isNull())
        return Line("Draw box null");
    const AMath::Vector3& low = box.getMinimum();
    const AMath::Vector3& high = box.getMaximum();
    Line("Draw box (" + Number(low.x) + ", " + Number(low.y) + ", " + Number(low.z) + ") (" + Number(high.x) +
         ", " + Number(high.y) + ", " + Number(high.z) + ")");
}

void RecordingDevice::Draw(ZymCore::ASubText* text)
{
    // Only the tag is logged, not the wording or position. Sub-entities with equal tags look the
    // same in the log, so a test must set tags to tell them apart.
    Line("Draw text " + std::to_string(text->GetTag()));
}

void RecordingDevice::Draw(ZymCore::ASubVertex* vertex)
{
    Line("Draw vertex " + std::to_string(vertex->GetTag()));
}

void RecordingDevice::Draw(ZymCore::ASubEdge* edge)
{
    Line("Draw edge " + std::to_string(edge->GetTag()));
}

void RecordingDevice::Draw(ZymCore::ASubPolygon* polygon)
{
    Line("Draw polygon " + std::to_string(polygon->GetTag()));
}

void RecordingDevice::Draw(ZymCore::ASubMesh* mesh)
{
    Line("Draw mesh " + std::to_string(mesh->GetTag()));
}

void RecordingDevice::DrawWorkingPlane(ZymCore::AWorkingPlane* plane)
{
    Line("DrawWorkingPlane zoom " + Number(plane->GetZoomFactor()));
}

RecordingWindow::RecordingWindow()
    : ZymCore::ARenderWindow(nullptr), m_Recorder(std::make_shared<RecordingDevice>())
{
    // The base receives the recorder as its device while m_Recorder keeps the concrete type. Both
    // point to one object, so Recorder() reads exactly what was drawn through the window.
    SetDevice(m_Recorder);
}

void RecordingWindow::BeginRender()
{
    // Appends to Log directly because the device's Line is private; the newline has to be added by
    // hand.
    m_Recorder->Log += "BeginRender\n";
}

void RecordingWindow::EndRender()
{
    m_Recorder->Log += "EndRender\n";
}

uint32_t FakeClockTest::s_Now = 0;
uint32_t FakeClockTest::s_Step = 0;

// Returns the time before moving it on: from 0 with step 10 the readings are 0, 10, 20. With step
// 0 time stands still until the test changes s_Now.
uint32_t FakeClockTest::Now()
{
    const uint32_t now = s_Now;
    s_Now += s_Step;
    return now;
}

void FakeClockTest::SetUp()
{
    // The counters are static and outlive each test object, so they are cleared here, before the
    // fake source is put in.
    s_Now = 0;
    s_Step = 0;
    m_Previous = ZymCore::ATickClock::SetSource(&Now);
}

void FakeClockTest::TearDown()
{
    // Without this, later tests in the process would go on reading the fake counter.
    ZymCore::ATickClock::SetSource(m_Previous);
}

} // namespace ZymTest
