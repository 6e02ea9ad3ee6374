// AuEmptyDocument: the start page's document.
#include <ZymCoreUI/AuEmptyDocument.h>

namespace ZymCore
{

wxIMPLEMENT_DYNAMIC_CLASS(AuEmptyDocument, wxDocument);

bool AuEmptyDocument::OnNewDocument()
{
    // wx's base would name it from the count of untitled documents, which the component documents
    // number from; its views hear of the (empty) name, and the start view gives the title.
    SetDocumentSaved(false);
    SetFilename(wxString(), true);
    return true;
}

} // namespace ZymCore
