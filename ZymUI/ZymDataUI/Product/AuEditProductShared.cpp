// The component document operations the component editor and the assembly modes share.
#include "Product/AuEditProductShared.h"

#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymUICore/AuEditCtrlWordColor.h>

#include <wx/docview.h>

namespace ZymCore
{

std::wstring* EditDocumentScriptBuffer(AuDocument* document)
{
    AuEditDocument* edit = wxDynamicCast(document, AuEditDocument);
    if (!AcAssert::Assert(edit != nullptr, "Invalid MFC document!", __FILE__, __LINE__))
        return nullptr;
    return &edit->m_ScriptText;
}

bool LoadEditKeywords(wxStyledTextCtrl& editor)
{
    const std::wstring path = AFileUtil::moduleDirectory() + L"/ScriptWordColor.txt";
    if (!AFileUtil::isFileExist(path))
    {
        ALog::Instance().Output(L"Failed to load: ");
        ALog::Instance().Output(path);
        return false;
    }
    AuEditCtrlWordColor words(&editor, path, L"script");
    // Windows colour values, 0x00BBGGRR: red, blue and dark red.
    words.SetWordsColor(L"variant", 0x0000FF);
    words.SetWordsColor(L"class", 0xFF0000);
    words.SetWordsColor(L"method", 0x000080);
    return true;
}

long ActiveEditTypeElement()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (manager == nullptr)
        return 0;
    const AuEditDocument* document = wxDynamicCast(manager->GetCurrentDocument(), AuEditDocument);
    return document != nullptr ? document->m_TypeElementId : 0;
}

} // namespace ZymCore
