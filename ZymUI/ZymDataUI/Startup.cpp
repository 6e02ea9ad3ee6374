// The document UI's start-up: its commands are filed, in order, while the library loads, and the
// documents are tied to the product types and the panels.
#include <ZymDataUI/ARegisterCommands.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuPanelManager.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>

namespace ZymCore
{

namespace
{

// Runs before the start-up code of every library that links this one, in the order written: a
// command of this library that must own its name before the view commands is filed above them.
struct Startup
{
    Startup()
    {
        static ARegisterCommands s_Commands;
        // File New asks the product type current at that moment.
        AuDocument::SetNewDocumentHandler(
            [](AuDocument* document)
            { AuProductManager::Instance().GetCurrentProduct()->OnNewDocument(document); });
        // Every document's hints reach the panels, with no panel as the sender.
        AuDocument::SetPanelUpdater(
            [](unsigned int hint, wxObject* object)
            { AuPanelManager::Instance().UpdateAllPanel(nullptr, long(hint), object); });
    }
};

const Startup s_Startup;

} // namespace

} // namespace ZymCore
