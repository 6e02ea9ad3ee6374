// AuParameterManagerDlg: the dialog in which the user adds, deletes, redefines, imports and exports the
// parameters of one set.
#pragma once

#include <ZymDataUI/AuParameterEditor.h>
#include <ZymUICore/ADialog.h>

#include <string>

class AuParameterGridCtrl;
class wxPGProperty;
class wxPropertyGridEvent;
class wxToolBar;

namespace ZymCore
{

// Every change lands in the set the dialog is given at once; its launcher gives it a copy, so that
// Cancel keeps the element as it was. The parameter grid (4001) shows the set, the definition grid
// (4000) the seven definition rows of the selected parameter. The toolbar (images of toolbar 2006, tool
// tips the library's strings of the tools' ids) deletes (4006, while a parameter is selected), imports
// (52775) and exports (52776, while there is a set); 4007 has no action and stays disabled; 4002 adds.
// An import whose conflict question is cancelled imports nothing. Files go through the file dialog
// service, questions and failures through the prompt service.
class AuParameterManagerDlg : public ADialog, public AuParameterEditor
{
public:
    enum
    {
        IdDefinitionGrid = 4000,
        IdParameterGrid = 4001,
        IdAdd = 4002,
        IdDelete = 4006,
        IdProperties = 4007,
        IdImport = 52775,
        IdExport = 52776,
        IdToolBarResource = 2006
    };

    AuParameterManagerDlg(const SetPtr& set, wxWindow* parent);

    // The name an export proposes for its file (without extension): the component's; "Parameter"
    // when empty.
    void SetProposedName(const std::wstring& name) { m_ProposedName = name; }

    // Builds the grids and the toolbar; false when the toolbar cannot be made.
    bool OnInitDialog();

    AuParameterGridCtrl* GetParameterGrid() const { return m_pParameterGrid; }
    AuParameterGridCtrl* GetDefinitionGrid() const { return m_pDefinitionGrid; }
    wxToolBar* GetToolBar() const { return m_pToolBar; }

    // The idle pass: the dialog's controls, then the toolbar's tools.
    void UpdateCommandUI();

    void OnAdd();
    void OnDelete();
    void OnImport();
    void OnExport();

private:
    void OnIdle(wxIdleEvent& event);
    void OnPropertySelected(wxCommandEvent& event);
    void OnPropertyChanged(wxPropertyGridEvent& event);
    // A toolbar command runs only while its tool is enabled.
    void BindTool(int id, void (AuParameterManagerDlg::*handler)());

    AuParameterGridCtrl* m_pParameterGrid;
    AuParameterGridCtrl* m_pDefinitionGrid;
    wxToolBar* m_pToolBar;
    std::wstring m_ProposedName;
};

} // namespace ZymCore
