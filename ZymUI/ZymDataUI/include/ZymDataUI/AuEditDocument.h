// AuEditDocument: the component editor's document: the script text and the two ids after the core document.
#pragma once

#include <ZymDataUI/AuDocument.h>

namespace ZymCore
{

// After the core record: the type element id and the instance id (int32 each), then the script text
// in the wide-string form of AuArchiveString.h. The file keeps both the script the type element last ran
// (in the core record) and the editor's text, which Save writes even when it was not run: an open
// builds the model from the first and shows the second, and when they differ the document's run
// outcome says that the script shown has not been run (NotRunText).
class AuEditDocument : public AuDocument
{
    wxDECLARE_DYNAMIC_CLASS(AuEditDocument);

public:
    AuEditDocument();

    // The panels first; then for hint 101 one AUpdateElementPropertyEvent for the type element.
    void UpdateViewsAndPanels(wxView* sender, unsigned int hint, wxObject* object) override;
    void OnGetScript(std::wstring*& script) override;
    // Whether the script text is the script the type element last ran (true when there is none to
    // compare with, or the element's script comes from a file).
    bool IsScriptTextRun() const;

    static const wchar_t* const NotRunText;

    std::wstring m_ScriptText;
    long m_TypeElementId;
    long m_InstanceId;

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool Serialize(AFileArchive& archive, const std::wstring& path, uint64_t& remaining) override;
};

} // namespace ZymCore
