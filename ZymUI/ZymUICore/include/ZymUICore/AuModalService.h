// AuModalService: the process-wide runner of modal dialogs, answered by the user or a test.
#pragma once

#include <memory>

class wxDialog;

namespace ZymCore
{

// One service per process. The program registers the wx form (AuWxModalService); tests register
// one that inspects or drives the dialog and answers an end id. UI thread only.
class AuModalService
{
public:
    AuModalService() {}
    AuModalService(const AuModalService&) = delete;
    AuModalService& operator=(const AuModalService&) = delete;
    virtual ~AuModalService();

    // Runs the dialog modally and answers the id it ended with (wxID_OK, wxID_CANCEL, ...).
    virtual int RunModal(wxDialog& dialog) = 0;

    static std::shared_ptr<AuModalService> GetService();
    // An empty pointer leaves none.
    static void SetService(const std::shared_ptr<AuModalService>& service);
    // Through the registered service. Without one: the assertion "Modal service is NULL!", answered
    // as wxID_CANCEL without showing the dialog.
    static int Run(wxDialog& dialog);

    // The dialog a dialog asked for now belongs to: the innermost of the dialogs Run runs that is shown
    // modally, whoever made it when; null when none is. A dialog given no owner belongs to the main window,
    // which a window manager then gives the focus back to, and raises over the asking dialog, as it
    // closes.
    static wxDialog* FrontDialog();
};

// The wx form: wxDialog::ShowModal.
class AuWxModalService : public AuModalService
{
public:
    int RunModal(wxDialog& dialog) override;
};

} // namespace ZymCore
