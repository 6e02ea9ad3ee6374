// CMFCToolBoxBar: the tabbed bar of the tabbed toolbox; its tabs are the toolbox's pages.
#pragma once

#include <wx/notebook.h>

class CMFCToolBox;

// Tab activation is forwarded to the CMFCToolBox that contains the bar.
class CMFCToolBoxBar : public wxNotebook
{
public:
    CMFCToolBoxBar();
    CMFCToolBoxBar(CMFCToolBox* toolBox, wxWindowID id);

private:
    void OnPageChanged(wxBookCtrlEvent& event);

    CMFCToolBox* m_pToolBox = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CMFCToolBoxBar);
};
