// Test support of the render core: a device that records its calls, and a window over it.
#pragma once

#include <ZymVizCore/ARenderDevice.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizCore/ATickClock.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ZymTest
{

// Writes every call as one line of text: the operation and its arguments. Sub-entities are named by
// their tag, textures by their name; matrices are written row by row as the device receives them.
class RecordingDevice : public ZymCore::ARenderDevice
{
public:
    std::string Log;

    void Destroy() override;
    void SetViewport(const ZymCore::AViewport& viewport) override;
    void SetProjectionMatrix(const AMath::Matrix4& matrix) override;
    void SetViewMatrix(const AMath::Matrix4& matrix) override;
    void ApplyMatrix(const AMath::Matrix4& matrix) override;
    void MulitMatrix(const AMath::Matrix4& matrix) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void SetColor(unsigned int r, unsigned int g, unsigned int b) override;
    void SetColor(const AMath::ColourValue& colour) override;
    void SetColorMaterial(bool on) override;
    void SetMaterial(const ZymCore::AMaterial& material) override;
    void UnsetStyle(ZymCore::AFaceStyle* style) override;
    void SetLineWidth(float width) override;
    void SetBackground(const AMath::ColourValue& top, const AMath::ColourValue& middle,
                       const AMath::ColourValue& bottom) override;
    void SetEnviornment(const ZymCore::AEnvironment& environment) override;
    void SetLighting(bool on) override;
    void SetBlend(bool on) override;
    void SetRenderState(unsigned int flags, ZymCore::ARenderStatus::Value value) override;
    void SetRenderFunction(ZymCore::ARenderFunction::Enum function, unsigned int a, unsigned int b) override;
    void Draw(const AMath::AxisAlignedBox& box) override;
    void Draw(ZymCore::ASubText* text) override;
    void Draw(ZymCore::ASubVertex* vertex) override;
    void Draw(ZymCore::ASubEdge* edge) override;
    void Draw(ZymCore::ASubPolygon* polygon) override;
    void Draw(ZymCore::ASubMesh* mesh) override;
    ZymCore::ARenderWindow* GetOffsceenWindow() override { return nullptr; }

protected:
    void DrawWorkingPlane(ZymCore::AWorkingPlane* plane) override;

private:
    void Line(const std::string& text);
};

// A window whose device is a recording device; BeginRender and EndRender are logged on it. Pending
// input is what the test says.
class RecordingWindow : public ZymCore::ARenderWindow
{
public:
    RecordingWindow();

    RecordingDevice& Recorder() { return *m_Recorder; }
    // Pending input that the frame drawer treats as the user moving the view.
    bool InputWaiting = false;

    bool Initialize() override { return true; }
    void Destroy() override {}
    void BeginRender() override;
    void EndRender() override;
    void Flush() override {}
    unsigned long GetPixel(int, int) const override { return 0; }
    void SaveAsFile(const std::wstring&) override {}
    bool WaitForMouseMessage() const override { return InputWaiting; }

private:
    std::shared_ptr<RecordingDevice> m_Recorder;
};

std::string FormatMatrix(const AMath::Matrix4& matrix);
std::string FormatColour(const AMath::ColourValue& colour);

// A test whose tick clock is a stand-in: each reading gives s_Now, then moves it on by s_Step. Both
// are 0 when a test starts; the real clock is back when it ends.
class FakeClockTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static uint32_t s_Now;
    static uint32_t s_Step;

private:
    static uint32_t Now();

    ZymCore::ATickClock::Source m_Previous = nullptr;
};

} // namespace ZymTest
