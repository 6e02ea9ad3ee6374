// ExportActive: the current product type's element handed to the views library's export functions.
#include <ZymCoreUI/ExportActive.h>

#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataView/AExportCommand.h>

namespace ZymCore
{

namespace
{

long CurrentElement()
{
    return AuProductManager::Instance().GetCurrentProduct()->GetCurrentTypeElement();
}

} // namespace

bool ExportActiveTopoElement(const std::wstring& serviceName, AViewContext* context)
{
    const long id = CurrentElement();
    return id != 0 && ExportTopoElement(serviceName, context, AObjectId(id));
}

bool ExportActiveSmartModel(AViewContext* context)
{
    const long id = CurrentElement();
    return id != 0 && ExportProceduralElement(context, AObjectId(id));
}

bool ExportActiveSmartAssembly(AViewContext* context)
{
    const long id = CurrentElement();
    return id != 0 && ExportAssemblyElement(context, AObjectId(id));
}

} // namespace ZymCore
