// AMessageBoxService: the process-wide message box, shown by the user interface and answered by tests.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

// One service per process. The user interface registers its adapter at start-up; a program without
// one (a test, a batch host) may register its own answers. Called on the UI thread only.
class AMessageBoxService
{
public:
    // The answer of a box with its one OK button, as scripts see it.
    static constexpr int OK = 1;

    AMessageBoxService() {}
    AMessageBoxService(const AMessageBoxService&) = delete;
    AMessageBoxService& operator=(const AMessageBoxService&) = delete;
    virtual ~AMessageBoxService();

    // Shows a modal box with no owner window, the text, the caption as its title and one OK button;
    // returns the button the user pressed.
    virtual int Show(const std::wstring& caption, const std::wstring& text) = 0;

    // The registered service; empty when none is.
    static std::shared_ptr<AMessageBoxService> GetService();
    // Replaces the registered service; an empty pointer leaves none.
    static void SetService(const std::shared_ptr<AMessageBoxService>& service);
    // Shows the registered service's box. Without a service the text is logged as a trace and the
    // answer is OK, so a program without a user interface never waits for one.
    static int Ask(const std::wstring& caption, const std::wstring& text);
};

} // namespace ZymCore
