// AuPromptService: the registered prompt service and its wx form.
#include <ZymUICore/AuPromptService.h>

#include <ZymUICore/AuModalService.h>

#include <ZymCoreService/AcAssert.h>

#include <wx/commandlinkbutton.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ZymCore
{

namespace
{

// Puts messages and link choices to the user through one registered service, which the static
// entry points look up on each call. The wx form shows them as modal dialogs over the front dialog
// of the modal service. SetService must have run before the first question, as there is no
// fallback form here.
std::shared_ptr<AuPromptService>& Registered()
{
    static std::shared_ptr<AuPromptService> s_Service;
    return s_Service;
}

} // namespace

AuPromptService::~AuPromptService() {}

std::shared_ptr<AuPromptService> AuPromptService::GetService()
{
    return Registered();
}

void AuPromptService::SetService(const std::shared_ptr<AuPromptService>& service)
{
    Registered() = service;
}

AuPromptService::Answer AuPromptService::Message(const std::wstring& text, const std::wstring& caption,
                                                 Buttons buttons)
{
    const std::shared_ptr<AuPromptService> service = Registered();
    // Without a service the caller gets the answer of a user who cancelled.
    if (!AcAssert::Assert(service != nullptr, "Prompt service is NULL!", __FILE__, __LINE__))
        return AnswerCancel;
    return service->ShowMessage(text, caption, buttons);
}

int AuPromptService::Ask(const std::wstring& title, const std::wstring& text,
                         const std::vector<std::wstring>& links)
{
    const std::shared_ptr<AuPromptService> service = Registered();
    // The same -1 that stands for no link chosen.
    if (!AcAssert::Assert(service != nullptr, "Prompt service is NULL!", __FILE__, __LINE__))
        return -1;
    return service->Choose(title, text, links);
}

AuPromptService::Answer AuWxPromptService::ShowMessage(const std::wstring& text, const std::wstring& caption,
                                                       Buttons buttons)
{
    wxMessageDialog dialog(AuModalService::FrontDialog(), text, caption,
                           buttons == OkCancel ? wxOK | wxCANCEL : wxOK);
    // Any result but OK, such as closing the box, counts as cancel.
    return dialog.ShowModal() == wxID_OK ? AnswerOk : AnswerCancel;
}

int AuWxPromptService::Choose(const std::wstring& title, const std::wstring& text,
                              const std::vector<std::wstring>& links)
{
    wxDialog dialog(AuModalService::FrontDialog(), wxID_ANY, title);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (!text.empty())
        sizer->Add(new wxStaticText(&dialog, wxID_ANY, text), 0, wxALL, 10);
    // Each link ends the dialog with its index above wxID_HIGHEST, clear of the standard ids.
    for (size_t i = 0; i < links.size(); ++i)
    {
        const int id = wxID_HIGHEST + 1 + static_cast<int>(i);
        auto* button = new wxCommandLinkButton(&dialog, id, links[i]);
        // The id is captured by value, as it ends with each pass of the loop; the dialog outlives
        // its buttons and can be held by reference.
        button->Bind(wxEVT_BUTTON, [&dialog, id](wxCommandEvent&) { dialog.EndModal(id); });
        sizer->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    }
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxCANCEL), 0, wxEXPAND | wxALL, 10);
    // Fitted only after the text, links and Cancel are in, so that the size covers them all.
    dialog.SetSizerAndFit(sizer);
    // Undoes the offset of the link ids: the third link ends with wxID_HIGHEST + 3, which gives 2.
    // wxID_CANCEL lies below wxID_HIGHEST, so it comes out negative and becomes -1.
    const int answer = dialog.ShowModal() - (wxID_HIGHEST + 1);
    return answer >= 0 && answer < static_cast<int>(links.size()) ? answer : -1;
}

} // namespace ZymCore
