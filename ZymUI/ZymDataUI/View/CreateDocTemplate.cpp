// CreateDocTemplate: the template that makes component documents and their 3D views.
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataUI/CreateDocTemplate.h>

#include <ZymCoreService/ALogEvent.h>

namespace ZymCore
{

// Makes the template that pairs the given document class with AuView, and refuses with a logged
// error and null unless there is a manager and the class is an AuDocument.
wxDocTemplate* CreateDocTemplate(wxDocManager* manager, wxClassInfo* documentClass)
{
    if (!manager || !documentClass || !documentClass->IsKindOf(wxCLASSINFO(AuDocument)))
    {
        ALogEvent(LOG_ERROR, L"No document template without a doc manager and a component document class")
            .Raise();
        return nullptr;
    }
    // The template registers itself with the manager, which then owns it.
    return new wxDocTemplate(manager, "Component", "*.zcmp", "", "zcmp", "Component", "Component",
                             documentClass, wxCLASSINFO(AuView));
}

} // namespace ZymCore
