// The operations the component editor and the assembly modes share: the component document and its
// database view, Run, the script buffer, the script keywords and the active document's type element.
#pragma once

#include <memory>
#include <string>

class wxStyledTextCtrl;

namespace ZymCore
{

class ADBView;
class ADocument;
class AElement;
class AScriptContent;
class AuDocument;
class AuEditDocument;

// The component document when it holds a core document; else asserts "Invalid MFC document!" and
// answers null.
AuEditDocument* EditDocumentWithCore(AuDocument* document);
// The first element of the document's database view table; asserts "DBView Table is NULL!", "There is
// no DBView!" or "DBView is NULL" and answers null when there is none.
std::shared_ptr<ADBView> EditDocumentView(ADocument& document);
// The script of the element when it is an Element; else null.
template <class Element> AScriptContent* ElementScript(AElement& element)
{
    Element* typed = dynamic_cast<Element*>(&element);
    return typed != nullptr ? typed->GetGeometryScript().get() : nullptr;
}
// Run: the document's text becomes the script of its type element (which scriptOf answers for), the
// script's file is dropped, its language set when one is given, and the element is regenerated.
// Asserts "Invalid MFC document!", or "Can't find geometry!" when the type element has no such script.
void RunEditDocument(AuDocument* document, AScriptContent* (*scriptOf)(AElement&), const wchar_t* language);
// The document's m_ScriptText; asserts "Invalid MFC document!" and answers null for another document.
std::wstring* EditDocumentScriptBuffer(AuDocument* document);
// Colours the words of "ScriptWordColor.txt" in the program folder; without the file logs
// "Failed to load: " and the path, and answers false.
bool LoadEditKeywords(wxStyledTextCtrl& editor);
// The m_TypeElementId of the doc manager's current document when it is a component document; else 0.
long ActiveEditTypeElement();

} // namespace ZymCore
