// The registered file dialog: answers pass through, and a process without one cancels.
#include <ZymCoreService/AFileDialogService.h>
#include <ZymTestSupport/LogCapture.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace ZymCore;

namespace
{

class LambdaDialog : public AFileDialogService
{
public:
    explicit LambdaDialog(std::function<bool(const Request&, std::wstring&)> answer)
        : answer(std::move(answer))
    {
    }
    bool Show(const Request& request, std::wstring& path) override { return answer(request, path); }
    std::function<bool(const Request&, std::wstring&)> answer;
};

struct ServiceGuard
{
    // The registered dialog is shared by the whole process, so it is cleared on every way out of a
    // test and the next one starts without any.
    ~ServiceGuard() { AFileDialogService::SetService(nullptr); }
};

TEST(FileDialogService, WithoutServiceAssertsAndCancels)
{
    ServiceGuard guard;
    AFileDialogService::SetService(nullptr);
    ZymTest::LogCapture log;
    std::wstring path = L"kept";
    // Ask is negated because a cancel is the expected outcome here. The path must also come back
    // as the caller passed it, which the next check covers.
    EXPECT_TRUE(ZymTest::FailedWith(!AFileDialogService::Ask(AFileDialogService::Request(), path), log,
                                    {"File dialog service is NULL!"}));
    EXPECT_EQ(L"kept", path);
}

TEST(FileDialogService, AnswersOfTheServiceAndItsLifeWhileShown)
{
    ServiceGuard guard;
    std::wstring seen;
    // The dialog unregisters itself while it is shown and still answers.
    AFileDialogService::SetService(std::make_shared<LambdaDialog>(
        [&seen](const AFileDialogService::Request& request, std::wstring& path)
        {
            // This gives up the registered reference while Show is still running, and the next
            // line uses the lambda's capture. Ask therefore has to hold its own reference until
            // Show returns, or the dialog would be destroyed in the middle of its answer.
            AFileDialogService::SetService(nullptr);
            seen = request.defaultExtension + L" " + request.initialName + L" " + request.filter;
            // The answer has no extension, so the final path shows what Ask adds: /tmp/Bolt
            // becomes /tmp/Bolt.model.
            path = L"/tmp/" + request.initialName;
            return request.mode == AFileDialogService::Save;
        }));
    AFileDialogService::Request request;
    request.mode = AFileDialogService::Save;
    request.defaultExtension = L"model";
    request.initialName = L"Bolt";
    request.filter = L"A (*.a)|*.a||";
    std::wstring path;
    EXPECT_TRUE(AFileDialogService::Ask(request, path));
    // A save answer is completed with the format's extension, whichever service gave it.
    EXPECT_EQ(L"/tmp/Bolt.model", path);
    EXPECT_EQ(L"model Bolt A (*.a)|*.a||", seen);
    // Ask does not put the service back after the call.
    EXPECT_EQ(nullptr, AFileDialogService::GetService());
}

} // namespace
