// CAboutDlg: the About box of the component designer: the product, its version and where to get help.
#pragma once

#include <wx/dialog.h>

// A plain modal dialog with one OK button; shown through the modal service, so a test answers it.
class CAboutDlg : public wxDialog
{
public:
    explicit CAboutDlg(wxWindow* parent);

    static const char* const SupportAddress;
    static const char* const WebSite;
};
