// ARenderService: a renderer's named factory of render windows, devices and occlusion tests.
#pragma once

#include <ZymVizCore/AWindowRecord.h>

#include <memory>
#include <string>

namespace ZymCore
{

class ACamera;
class AOcclusionQueryTest;
class ARenderDevice;
class ARenderWindow;
class AViewport;

// The name is the service's key in the render service manager.
class ARenderService
{
public:
    ARenderService() {}
    ARenderService(const ARenderService& other) = default;
    ARenderService& operator=(const ARenderService& other) = default;
    virtual ~ARenderService();

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }

    virtual std::shared_ptr<ARenderWindow> CreateRenderWindow(AWindowHandle window) = 0;
    virtual std::shared_ptr<ARenderDevice> CreateRenderDevice() = 0;
    virtual std::shared_ptr<AOcclusionQueryTest> CreateOcclusionQueryTest(const ACamera* camera,
                                                                          const AViewport* viewport) = 0;

private:
    std::wstring m_Name;
};

} // namespace ZymCore
