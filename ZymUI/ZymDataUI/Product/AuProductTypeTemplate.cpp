// The document templates of the product types: which document class new windows use.
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuProductTypeAssembly.h>
#include <ZymDataUI/AuProductTypeEditor.h>
#include <ZymDataUI/CreateDocTemplate.h>

namespace ZymCore
{

// The template belongs to the process's doc manager, which the shell makes before it asks.
wxDocTemplate* AuProductType::CreateDocTemplate(unsigned int /*resourceId*/)
{
    return ZymCore::CreateDocTemplate(wxDocManager::GetDocumentManager(), wxCLASSINFO(AuDocument));
}

wxDocTemplate* AuProductTypeEditor::CreateDocTemplate(unsigned int /*resourceId*/)
{
    return ZymCore::CreateDocTemplate(wxDocManager::GetDocumentManager(), wxCLASSINFO(AuEditDocument));
}

wxDocTemplate* AuProductTypeAssembly::CreateDocTemplate(unsigned int resourceId)
{
    return AuProductTypeEditor().CreateDocTemplate(resourceId);
}

} // namespace ZymCore
