// The operations the component editor and the assembly modes share: the component document's script
// buffer, the script keywords and the active document's type element.
#pragma once

#include <string>

class wxStyledTextCtrl;

namespace ZymCore
{

class AuDocument;

// The document's m_ScriptText; asserts "Invalid MFC document!" and answers null for another document.
std::wstring* EditDocumentScriptBuffer(AuDocument* document);
// Colours the words of "ScriptWordColor.txt" in the program folder; without the file logs
// "Failed to load: " and the path, and answers false.
bool LoadEditKeywords(wxStyledTextCtrl& editor);
// The m_TypeElementId of the doc manager's current document when it is a component document; else 0.
long ActiveEditTypeElement();

} // namespace ZymCore
