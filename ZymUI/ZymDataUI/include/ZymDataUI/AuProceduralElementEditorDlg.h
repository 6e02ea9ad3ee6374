// AuProceduralElementEditorDlg: the resizable dialog that edits a new procedural element's parameters
// and script file before it joins a document.
#pragma once

#include <ZymDataUI/ALayoutWidget.h>
#include <ZymDataUI/AuParameterEditor.h>
#include <ZymUICore/ADialog.h>

#include <memory>
#include <string>
#include <vector>

class AuParameterGridCtrl;
class AuScriptEditorCtrl;
enum class ScriptEncoding;
class wxBitmapButton;
class wxChoice;
class wxCommandEvent;
class wxPropertyGridEvent;
class wxStaticText;

namespace ZymCore
{
class AProceduralElement;
}

// Edits the element in place: parameters with every grid edit, the script file reference and
// language only through Save As and Open; closing stores nothing. The caller makes the document UI's
// resource library current (for the button images), calls OnInitDialog and runs the dialog through
// the modal service: wxID_OK when the user accepts. Files are chosen through the file dialog service
// and failures told through the prompt service. The script is written only to a path the user chose
// in this process (Save As or Open); Save on any other path asks through Save As first. The script is
// written back in the encoding its file was read in. An Open that succeeds starts the editor's undo
// history afresh. UI thread only.
class AuProceduralElementEditorDlg : public ALayoutWindow<ADialog>, public AuParameterEditor
{
public:
    enum
    {
        IdDefinitionGrid = 4000,
        IdParameterGrid = 4001,
        IdAddParameter = 4002,
        IdSave = 4003,
        IdSaveAs = 4004,
        IdNew = 4005,
        IdDeleteParameter = 4006,
        IdProperties = 4007,
        IdOpen = 4008,
        IdCopy = 4009,
        IdPaste = 4010,
        IdCut = 4011,
        IdUndo = 4012,
        IdRedo = 4013,
        IdScriptPlaceholder = 4014,
        IdLanguage = 4017,
        IdScriptEditor = 4018,
        IdButtonStrip = 2004
    };

    typedef std::shared_ptr<ZymCore::AProceduralElement> ElementPtr;

    explicit AuProceduralElementEditorDlg(const ElementPtr& element, wxWindow* parent = nullptr);
    ~AuProceduralElementEditorDlg() override;

    // Builds the grids and the editor, anchors them and loads the script (the element's file, else
    // "../Data/test.py"; an unreadable file leaves the editor empty). Once; true.
    bool OnInitDialog() override;

    // The button handlers, also for tests.
    void OnSave();
    void OnSaveAs();
    void OnOpen();
    void OnAddParameter();
    void OnDeleteParameter();

    AuScriptEditorCtrl* GetScriptEditor() const { return m_pScriptEditor; }
    AuParameterGridCtrl* GetParameterGrid() const { return m_pParameterGrid; }
    AuParameterGridCtrl* GetDefinitionGrid() const { return m_pDefinitionGrid; }
    wxChoice* GetLanguageChoice() const { return m_pLanguage; }
    const ElementPtr& GetElement() const { return m_pElement; }

    // The script a new element opens with, relative to the current folder.
    static const wchar_t* const DefaultScript;

private:
    // Writes the editor's text to the path; on failure tells the user and answers false.
    bool WriteScript(const std::wstring& path);
    // The editor's text is the file's: nothing to undo, and the save point here.
    void StartScriptHistory();
    void OnPropertySelected(wxCommandEvent& event);
    void OnPropertyChanged(wxPropertyGridEvent& event);

    std::vector<wxBitmapButton*> m_Buttons;
    wxChoice* m_pLanguage;
    wxStaticText* m_pPlaceholder;
    AuScriptEditorCtrl* m_pScriptEditor;
    AuParameterGridCtrl* m_pParameterGrid;
    AuParameterGridCtrl* m_pDefinitionGrid;
    ElementPtr m_pElement;
    ScriptEncoding m_ScriptEncoding;
    bool m_bInitialized;
};
