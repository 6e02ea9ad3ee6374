// AuWxMessageBoxService: the core's message box through the prompt service.
#include <ZymCoreUI/AuWxMessageBoxService.h>

#include <ZymUICore/AuPromptService.h>

namespace ZymCore
{

int AuWxMessageBoxService::Show(const std::wstring& caption, const std::wstring& text)
{
    AuPromptService::Message(text, caption, AuPromptService::Ok);
    return OK;
}

} // namespace ZymCore
