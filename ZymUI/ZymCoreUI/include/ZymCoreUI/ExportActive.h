// ExportActive: the export of the current product type's element, behind the program's Export commands.
#pragma once

#include <string>

namespace ZymCore
{

class AViewContext;

// Each asks the current product type for the element it works on (GetCurrentTypeElement) and hands
// it to the views library's export, which shows the save dialog, writes the file and reports its own
// failures. No element (id 0): false, nothing shown.

// Writes the element's shapes through the B-rep file service of the name ("Stl", "Iges", "Step").
bool ExportActiveTopoElement(const std::wstring& serviceName, AViewContext* context);
// Writes the element as a packed model file.
bool ExportActiveSmartModel(AViewContext* context);
// Writes the element as a packed assembly file.
bool ExportActiveSmartAssembly(AViewContext* context);

} // namespace ZymCore
