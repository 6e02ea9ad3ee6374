// CreateDocTemplate: the document template of component files, as the product types hand it out.
#pragma once

#include <wx/docview.h>

namespace ZymCore
{

// A new template "Component" for "*.zcmp" files ("zcmp") over `manager`, which owns it from now on;
// its documents are of `documentClass` (AuEditDocument for the component editor and the assembly,
// AuDocument for the base product) and each opens in an AuView. Null without a manager or for a
// class that is not an AuDocument.
wxDocTemplate* CreateDocTemplate(wxDocManager* manager, wxClassInfo* documentClass);

} // namespace ZymCore
