// The document templates of the product types: which document and view classes new windows use.
#include <ZymDataUI/AuProductTypeAssembly.h>
#include <ZymDataUI/AuProductTypeEditor.h>

#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

wxDocTemplate* AuProductType::CreateDocTemplate(unsigned int /*resourceId*/)
{
    AcAssert::Assert(false, "Not Implemented! Should not be here!", __FILE__, __LINE__);
    return nullptr;
}

wxDocTemplate* AuProductTypeEditor::CreateDocTemplate(unsigned int resourceId)
{
    return AuProductType::CreateDocTemplate(resourceId);
}

wxDocTemplate* AuProductTypeAssembly::CreateDocTemplate(unsigned int resourceId)
{
    return AuProductTypeEditor().CreateDocTemplate(resourceId);
}

} // namespace ZymCore
