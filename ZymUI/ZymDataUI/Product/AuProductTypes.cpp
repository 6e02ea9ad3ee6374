// The masks, combo entries and library folders of the five product types.
#include <ZymDataUI/AuChoiceSink.h>
#include <ZymDataUI/AuProductTypeAssembly.h>
#include <ZymDataUI/AuProductTypeEditor.h>
#include <ZymDataUI/AuProductTypeSceneDesigner.h>
#include <ZymDataUI/AuProductTypeViewer.h>
#include <ZymDataUI/AuPropertyContext.h>

#include <ZymCoreStr/AFileUtil.h>
#include <ZymUICore/AUISettings.h>

namespace ZymCore
{

namespace
{

// Holds the settings in which the product types differ: interface masks, combo entries and library
// folders. Each Initialize here passes both masks through SetMasks to the one AUISettings object,
// replacing those of the product before. The numbers given with the property types are the ones
// the parameter methods compare with m_PropertyType, so they must stay the same in both places.
void SetMasks(std::uint32_t panels, std::uint32_t ribbon)
{
    AUISettings& settings = AUISettings::Instance();
    settings.SetPanels(panels);
    settings.SetRibbon(ribbon);
}

} // namespace

bool AuProductTypeEditor::Initialize()
{
    SetMasks(0x2C, 0x601);
    AUISettings::Instance().SetProductId(1);
    return true;
}

void AuProductTypeEditor::FillScriptEvents(AuChoiceSink& events)
{
    events.Append(L"OnCreate", 0);
}

void AuProductTypeEditor::InitializePropertyTypes(AuChoiceSink& types)
{
    // Only the type entry is offered, in line with OnListParameters of this class, which lists
    // type elements alone.
    types.Append(L"Type", 2);
}

bool AuProductTypeEditor::IsManageParameterEnabled(const AuPropertyContext& /*context*/)
{
    return true;
}

std::wstring AuProductTypeEditor::GetLibraryPath() const
{
    return std::wstring();
}

bool AuProductTypeAssembly::Initialize()
{
    // These are the base masks with one bit more each: 0xF plus 0x20 is 0x2F, and 0x607 plus 0x40
    // is 0x647.
    SetMasks(0x2F, 0x647);
    return true;
}

void AuProductTypeAssembly::FillScriptEvents(AuChoiceSink& events)
{
    // All four carry the number 0, so only the text tells one event from another.
    for (const wchar_t* name : {L"OnCreate", L"OnLButtonDown", L"OnLButtonUp", L"OnMouseOver"})
        events.Append(name, 0);
}

void AuProductTypeAssembly::InitializePropertyTypes(AuChoiceSink& types)
{
    types.Append(L"Type", 2);
    types.Append(L"Instance", 1);
    // The 3 is what sends OnListParameters and OnChangeParameters of this class to the assembly
    // instead of the base class.
    types.Append(L"Assembly", 3);
}

std::wstring AuProductTypeAssembly::GetLibraryPath() const
{
    return AFileUtil::moduleDirectory() + L"/../Library/Parts/";
}

bool AuProductTypeSceneDesigner::Initialize()
{
    // Panels are the base's 0xF without bit 0x8; the ribbon mask is the viewer's 0x647 with 0x800
    // added.
    SetMasks(0x7, 0xE47);
    return true;
}

bool AuProductTypeViewer::Initialize()
{
    SetMasks(0x7, 0x647);
    return true;
}

} // namespace ZymCore
