// ExportActive: the export of the current product type's element, behind the program's Export commands.
#pragma once

#include <string>

namespace ZymCore
{

class AViewContext;

// What an export says beside what the writer says: the file holds the model of the last good run
// (after a failed one); the element had no shapes to write.
extern const wchar_t* const LastGoodRunText;
extern const wchar_t* const NoModelText;
// What the status bar says after an export that wrote its file and logged nothing, before the path.
extern const wchar_t* const ExportedText;

// Each asks the current product type for the element it works on (GetCurrentTypeElement) and hands
// it to the views library's export, which shows the save dialog, writes the file and reports its own
// failures. No element (id 0): false, nothing shown.

// Whatever an export logs is told as a failed run is told: the output pane in front with the first
// line selected and in view, the status bar saying that line.

// Writes the element's shapes through the B-rep file service of the name ("Stl", "Iges", "Step").
// After a regeneration of the document in front that failed, the element keeps the shapes of the last
// good run: a file written then is followed by LastGoodRunText. An element without shapes (none run
// good yet, or the last run returned none) writes nothing (NoModelText).
bool ExportActiveTopoElement(const std::wstring& serviceName, AViewContext* context);
// Writes the element as a packed model file.
bool ExportActiveSmartModel(AViewContext* context);
// Writes the element as a packed assembly file.
bool ExportActiveSmartAssembly(AViewContext* context);

} // namespace ZymCore
