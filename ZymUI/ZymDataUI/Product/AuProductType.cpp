// AuProductType: the base behaviour that every product type shares unless it overrides it.
#include <ZymDataUI/AuChoiceSink.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuPropertyContext.h>

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataView/AEditor.h>
#include <ZymDataView/APlaceEditorManager.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AViewContext.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/ctrlsub.h>

namespace ZymCore
{

// Supplies the defaults of a product type and the steps by which parameters travel between the
// grid and the model. Listing gets the grid from GridToFill, lets a source fill a parameter set
// and ends in ShowParameters. A change goes the other way: ChangedParameter turns the edited grid
// property back into its item, the editor applies it and the view is redrawn. Derived types reuse
// the same helpers with another source or target. Choices for the combos pass through a sink,
// which stores a number beside each text.
AuChoiceSink::~AuChoiceSink() {}

void AuItemContainerSink::Append(const std::wstring& text, long data)
{
    // The number itself is kept in the pointer-sized client data, so nothing is allocated or has
    // to be freed. GetData casts it back: 2 is stored as the pointer value 2 and read as 2.
    m_Items.Append(wxString(text), reinterpret_cast<void*>(static_cast<wxIntPtr>(data)));
}

long AuItemContainerSink::GetData(const wxItemContainer& items, unsigned int index)
{
    // A selection of wxNOT_FOUND (-1) becomes the largest unsigned value and fails the range
    // check, giving 0. An entry that was appended with 0 gives the same answer.
    if (index >= items.GetCount() || !items.HasClientUntypedData())
        return 0;
    return static_cast<long>(reinterpret_cast<wxIntPtr>(items.GetClientData(index)));
}

AuProductType::~AuProductType() {}

bool AuProductType::Initialize()
{
    AUISettings& settings = AUISettings::Instance();
    settings.SetPanels(0xF);
    settings.SetRibbon(0x607);
    return true;
}

void AuProductType::OnNewDocument(AuDocument* /*document*/) {}

void AuProductType::OnRegenDocument(AuDocument* /*document*/) {}

std::wstring* AuProductType::GetScriptContentBuffer(AuDocument* /*document*/)
{
    return nullptr;
}

bool AuProductType::OnLoadKeywords(wxStyledTextCtrl& /*editor*/)
{
    return false;
}

void AuProductType::FillScriptEvents(AuChoiceSink& /*events*/) {}

long AuProductType::GetCurrentTypeElement() const
{
    AcAssert::Assert(false, "Not Implemented! Should not be here!", __FILE__, __LINE__);
    return 0;
}

void AuProductType::InitializePropertyTypes(AuChoiceSink& types)
{
    types.Append(L"Type", 2);
    types.Append(L"Instance", 1);
}

bool AuProductType::OnListParameters(const AuPropertyContext& context)
{
    // Must come before m_ViewContext is used below, since GridToFill is what checks it for null.
    // Passing true makes a selected element necessary.
    AuParameterGridCtrl* grid = GridToFill(context, true);
    if (grid == nullptr)
        return false;
    std::shared_ptr<AParameterItemSet> set = std::make_shared<AParameterItemSet>();
    AEditor* editor = context.m_ViewContext->GetEditor();
    if (!AcAssert::Assert(editor != nullptr, "Editor is NULL!", __FILE__, __LINE__))
        return false;
    editor->ListParameters(set, context.m_PropertyType);
    return ShowParameters(*grid, set);
}

bool AuProductType::OnChangeParameters(const AuPropertyContext& context)
{
    // The null test has to come first, as the element is looked up through the context. The
    // element is only checked for existence here; the change itself goes through the editor.
    if (context.m_ViewContext == nullptr ||
        context.m_ViewContext->FindElement(AObjectId(context.m_ElementId)) == nullptr)
        return false;
    const std::shared_ptr<AParameterItem> item = ChangedParameter(context);
    if (item == nullptr)
        return false;
    AEditor* editor = context.m_ViewContext->GetEditor();
    if (!AcAssert::Assert(editor != nullptr, "Editor is NULL!", __FILE__, __LINE__))
        return false;
    editor->OnChangeParameter(item, context.m_PropertyType);
    if (AView* view = context.m_ViewContext->GetView())
        view->Draw();
    return true;
}

bool AuProductType::IsManageParameterEnabled(const AuPropertyContext& context)
{
    // Element 12 with property type 1, the "Instance" entry, gives true; the same element with
    // type 2, or type 1 with no element (-1), gives false.
    return context.m_ElementId != -1 && context.m_PropertyType == 1;
}

AuParameterGridCtrl* AuProductType::GridToFill(const AuPropertyContext& context, bool needsElement)
{
    AuParameterGridCtrl* grid = dynamic_cast<AuParameterGridCtrl*>(context.m_GridCtrl);
    if (!AcAssert::Assert(grid != nullptr, "Not ParamterGridCtrl", __FILE__, __LINE__))
        return nullptr;
    // With needsElement false an m_ElementId of -1 is accepted, which lets a caller list
    // parameters that do not depend on the selection.
    if (context.m_ViewContext == nullptr || (needsElement && context.m_ElementId == -1))
    {
        // The null set takes the place of an earlier selection's parameters, and the null answer
        // tells the caller to stop without filling the grid.
        grid->SetParameterSet(nullptr);
        return nullptr;
    }
    return grid;
}

// The set may be null; the component editor passes that for an element that is not a type element.
bool AuProductType::ShowParameters(AuParameterGridCtrl& grid, const std::shared_ptr<AParameterItemSet>& set)
{
    grid.SetParameterSet(set);
    grid.Refresh();
    // Refresh only marks the grid for repainting; Update carries it out at once instead of waiting
    // for the event loop.
    grid.Update();
    return true;
}

std::shared_ptr<AParameterItem> AuProductType::ChangedParameter(const AuPropertyContext& context)
{
    const AuParameterGridCtrl* grid = dynamic_cast<AuParameterGridCtrl*>(context.m_GridCtrl);
    std::shared_ptr<AParameterItem> item;
    // The data attached to the property is the key to its item. No grid, no property and no
    // matching item all leave item null and end in the one assert below.
    if (grid != nullptr && context.m_Property != nullptr)
        item = grid->FindParameterItem(AuParameterGridCtrl::GetPropertyData(context.m_Property));
    AcAssert::Assert(item != nullptr, "Can't find ParameterItem", __FILE__, __LINE__);
    return item;
}

std::wstring AuProductType::GetLibraryPath() const
{
    // The path climbs out of the program folder: from D:/App/Bin it leads to
    // D:/App/Library/Models/.
    return AFileUtil::moduleDirectory() + L"/../Library/Models/";
}

void AuProductType::LoadModelByEditor(AView* view, const std::wstring& path)
{
    APlaceEditorManager::Instance().LoadComponentByEditor(view, path);
}

} // namespace ZymCore
