// AuEmptyDocument: the start page's document.
#include <ZymCoreUI/AuEmptyDocument.h>

namespace ZymCore
{

wxIMPLEMENT_DYNAMIC_CLASS(AuEmptyDocument, wxDocument);

bool AuEmptyDocument::OnNewDocument()
{
    // wx's base would name it from the count of untitled documents, which the component documents
    // number from; the start view gives it its title.
    SetDocumentSaved(false);
    return true;
}

} // namespace ZymCore
