// AuEditDocument: the component editor's document: the script text and the two ids after the core document.
#pragma once

#include <ZymDataUI/AuDocument.h>

namespace ZymCore
{

// After the core record: the type element id and the instance id (int32 each), then the script text
// in the wide-string form of AuArchiveString.h.
class AuEditDocument : public AuDocument
{
    wxDECLARE_DYNAMIC_CLASS(AuEditDocument);

public:
    AuEditDocument();

    // The panels first; then for hint 101 one AUpdateElementPropertyEvent for the type element.
    void UpdateViewsAndPanels(wxView* sender, unsigned int hint, wxObject* object) override;
    void OnGetScript(std::wstring*& script) override;

    std::wstring m_ScriptText;
    long m_TypeElementId;
    long m_InstanceId;

protected:
    bool Serialize(AFileArchive& archive, const std::wstring& path, uint64_t& remaining) override;
};

} // namespace ZymCore
