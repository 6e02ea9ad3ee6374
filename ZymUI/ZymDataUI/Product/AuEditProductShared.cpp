// The component document operations the component editor and the assembly modes share.
#include "Product/AuEditProductShared.h"

#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymUICore/AuEditCtrlWordColor.h>

#include <wx/docview.h>

namespace ZymCore
{

// Connects a component document's edit text with the element that the text describes. A Run looks
// up the element by m_TypeElementId in the core document, puts m_ScriptText into its script and
// regenerates it, so the id has to be stored before a Run can reach anything. Lookups that fail
// answer null after an assert, and RunEditDocument then returns without changing the element. The
// keyword colours and the active type element need no document argument: the first works on the
// editor control alone, the second asks the doc manager.
AuEditDocument* EditDocumentWithCore(AuDocument* document)
{
    AuEditDocument* edit = dynamic_cast<AuEditDocument*>(document);
    if (!AcAssert::Assert(edit != nullptr && edit->GetDocument() != nullptr, "Invalid MFC document!",
                          __FILE__, __LINE__))
        return nullptr;
    return edit;
}

std::shared_ptr<ADBView> EditDocumentView(ADocument& document)
{
    const std::shared_ptr<AElementTable> table = document.FindTable(ASystemId::DBViewTable);
    if (!AcAssert::Assert(table != nullptr, "DBView Table is NULL!", __FILE__, __LINE__))
        return nullptr;
    if (!AcAssert::Assert(!table->GetElementIds().empty(), "There is no DBView!", __FILE__, __LINE__))
        return nullptr;
    // The emptiness check above must stay before this line, because begin() of an empty container
    // must not be dereferenced. A first element of another class casts to null and meets the last
    // assert.
    const std::shared_ptr<ADBView> view =
        std::dynamic_pointer_cast<ADBView>(document.FindElement(*table->GetElementIds().begin()));
    if (!AcAssert::Assert(view != nullptr, "DBView is NULL", __FILE__, __LINE__))
        return nullptr;
    return view;
}

void RunEditDocument(AuDocument* document, AScriptContent* (*scriptOf)(AElement&), const wchar_t* language)
{
    AuEditDocument* edit = EditDocumentWithCore(document);
    if (edit == nullptr)
        return;
    const std::shared_ptr<AElement> element =
        edit->GetDocument()->FindElement(AObjectId(edit->m_TypeElementId));
    // A missing element and an element of a class that scriptOf does not handle both give null
    // here, so one assert covers the two cases before the script is touched.
    AScriptContent* script = element != nullptr ? scriptOf(*element) : nullptr;
    if (!AcAssert::Assert(script != nullptr, "Can't find geometry!", __FILE__, __LINE__))
        return;
    script->m_FileUrl.clear();
    if (language != nullptr)
        script->m_Language = language;
    // Text and language must be in place before the regeneration below, which is there to bring
    // the element in line with them.
    script->m_Content = edit->m_ScriptText;
    edit->GetDocument()->RegenElement(element, 6u);
}

std::wstring* EditDocumentScriptBuffer(AuDocument* document)
{
    // Asks less than EditDocumentWithCore: a component document without a core document still
    // gives its buffer. The pointer leads into the document itself, so it must not be used after
    // the document is gone.
    AuEditDocument* edit = dynamic_cast<AuEditDocument*>(document);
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
    // The highest of the three bytes is blue, so 0xFF0000 is blue here and not red as in web
    // notation.
    words.SetWordsColor(L"class", 0xFF0000);
    words.SetWordsColor(L"method", 0x000080);
    return true;
}

long ActiveEditTypeElement()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (manager == nullptr)
        return 0;
    // The cast turns both no current document and a document of another class into null, so the
    // two cases give 0.
    const AuEditDocument* document = dynamic_cast<AuEditDocument*>(manager->GetCurrentDocument());
    return document != nullptr ? document->m_TypeElementId : 0;
}

} // namespace ZymCore
