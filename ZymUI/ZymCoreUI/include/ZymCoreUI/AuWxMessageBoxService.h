// AuWxMessageBoxService: the core's message box service shown through the UI's prompt service.
#pragma once

#include <ZymCoreService/AMessageBoxService.h>

namespace ZymCore
{

// The box of a script's MessageBox and of the script engine's error reports: an OK box with the
// caption, through AuPromptService, so the user or a test answers it. Always answers OK.
class AuWxMessageBoxService : public AMessageBoxService
{
public:
    int Show(const std::wstring& caption, const std::wstring& text) override;
};

} // namespace ZymCore
