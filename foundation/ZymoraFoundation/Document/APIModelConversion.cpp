// Application's model conversion: component documents read through the component editor's document,
// without frame or view, and written as packed models or with merged parameters.
#include <ZymoraFoundation/Application.h>

#include "Core/APICheck.h"

#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuEditDocument.h>

#include <memory>

namespace Zymora
{
namespace API
{

namespace
{
const char* const kSource = "..\\Document\\APIApplication";

// The component document read from the file; null when it cannot be (the document reports why).
std::unique_ptr<ZymCore::AuEditDocument> OpenComponent(const char* file)
{
    if (!Detail::Fits(file))
        return nullptr;
    auto component = std::make_unique<ZymCore::AuEditDocument>();
    if (!component->OnOpenDocument(Detail::Wide(file)))
        return nullptr;
    return component;
}

// The component's type element; null when the document is missing (reported) or has none.
std::shared_ptr<ZymCore::AElement> TypeElement(const ZymCore::AuEditDocument& component)
{
    const ZymCore::ADocument* document = component.GetDocument();
    if (!API_CHECK(document != nullptr, "Document is NULL!"))
        return nullptr;
    return document->FindElement(ZymCore::AObjectId(component.m_TypeElementId));
}
} // namespace

bool Application::Convert2SmartModel(const char* componentFile, const char* modelFile)
{
    if (!Detail::Fits(modelFile))
        return false;
    const auto component = OpenComponent(componentFile);
    if (!component)
        return false;
    const auto model = std::dynamic_pointer_cast<ZymCore::AProceduralElement>(TypeElement(*component));
    if (!model)
        return false;
    return ZymCore::AProceduralElemSerializer().Save(Detail::Wide(modelFile), model);
}

bool Application::UpdateParametersForModel(const char* componentFile, const char* parameterFile,
                                           const char* outputFile, bool keepExisting)
{
    if (!Detail::Fits(parameterFile) || !Detail::Fits(outputFile))
        return false;
    const auto component = OpenComponent(componentFile);
    if (!component)
        return false;
    const auto element = std::dynamic_pointer_cast<ZymCore::AGenericElement>(TypeElement(*component));
    if (!element)
        return false;
    auto loaded = std::make_shared<ZymCore::AParameterItemSet>();
    if (!ZymCore::AParameterItemSetSerializer().Load(Detail::Wide(parameterFile), loaded))
        return false;
    const std::shared_ptr<ZymCore::AParameterItemSet> own = element->GetParameters();
    if (!own)
        return false;
    // The set is ordered by id.
    for (const auto& entry : *loaded)
    {
        const std::shared_ptr<ZymCore::AParameterItem>& item = entry.second;
        const auto found = own->FindParameter(item->GetId());
        if (!found)
            own->AddParameter(item);
        else if (!keepExisting)
            *found = *item;
    }
    return component->OnSaveDocument(Detail::Wide(outputFile));
}

} // namespace API
} // namespace Zymora
