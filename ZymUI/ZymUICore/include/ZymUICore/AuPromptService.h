// AuPromptService: the process-wide message boxes and choice prompts, answered by the user or a test.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

// One service per process. The program registers the wx form (AuWxPromptService); tests register
// scripted answers. UI thread only.
class AuPromptService
{
public:
    enum Buttons
    {
        Ok,
        OkCancel
    };
    enum Answer
    {
        AnswerOk,
        AnswerCancel
    };

    AuPromptService() {}
    AuPromptService(const AuPromptService&) = delete;
    AuPromptService& operator=(const AuPromptService&) = delete;
    virtual ~AuPromptService();

    // A message box with the text under the caption.
    virtual Answer ShowMessage(const std::wstring& text, const std::wstring& caption, Buttons buttons) = 0;
    // A titled choice among labelled command links: the index of the chosen link, -1 for none.
    virtual int Choose(const std::wstring& title, const std::wstring& text,
                       const std::vector<std::wstring>& links) = 0;

    static std::shared_ptr<AuPromptService> GetService();
    // An empty pointer leaves none.
    static void SetService(const std::shared_ptr<AuPromptService>& service);
    // Through the registered service. Without one: the assertion "Prompt service is NULL!", answered
    // as Cancel, resp. as no choice.
    static Answer Message(const std::wstring& text, const std::wstring& caption, Buttons buttons);
    static int Ask(const std::wstring& title, const std::wstring& text,
                   const std::vector<std::wstring>& links);
};

// The wx form: wxMessageDialog, and a dialog of one command-link button per choice.
class AuWxPromptService : public AuPromptService
{
public:
    Answer ShowMessage(const std::wstring& text, const std::wstring& caption, Buttons buttons) override;
    int Choose(const std::wstring& title, const std::wstring& text,
               const std::vector<std::wstring>& links) override;
};

} // namespace ZymCore
