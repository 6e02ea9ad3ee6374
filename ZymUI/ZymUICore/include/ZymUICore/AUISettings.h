// AUISettings: the application mode's product id, panel mask and ribbon mask, one set per process.
#pragma once

#include <ZymCoreService/TSingleton.h>

#include <cstdint>

namespace ZymCore
{

// Written by the product type that becomes current, before the main frame exists; read by the main
// frame, the panes and the ribbon panel builder. All three words are zero until written.
//
// Panel mask bits: 0x01 project, 0x02 library, 0x04 properties, 0x08 output, 0x10 object, 0x20 script.
// Ribbon mask bits: any bit builds the camera panel; 0x002 the editor panel, 0x004 its editing group;
// 0x200 the window panel; 0x400 the style panel; 0x800 the camera panel's projection and walk group.
class AUISettings : public TSingleton<AUISettings>
{
public:
    enum PanelBits : std::uint32_t
    {
        ProjectPanel = 0x01,
        LibraryPanel = 0x02,
        PropertiesPanel = 0x04,
        OutputPanel = 0x08,
        ObjectPanel = 0x10,
        ScriptPanel = 0x20
    };
    enum RibbonBits : std::uint32_t
    {
        EditorRibbon = 0x002,
        EditingGroupRibbon = 0x004,
        WindowRibbon = 0x200,
        StyleRibbon = 0x400,
        ProjectionGroupRibbon = 0x800
    };

    AUISettings() : m_ProductId(0), m_Panels(0), m_Ribbon(0) {}
    AUISettings(const AUISettings&) = delete;
    AUISettings& operator=(const AUISettings&) = delete;

    std::uint32_t GetProductId() const { return m_ProductId; }
    void SetProductId(std::uint32_t id) { m_ProductId = id; }
    std::uint32_t GetPanels() const { return m_Panels; }
    void SetPanels(std::uint32_t mask) { m_Panels = mask; }
    std::uint32_t GetRibbon() const { return m_Ribbon; }
    void SetRibbon(std::uint32_t mask) { m_Ribbon = mask; }

private:
    std::uint32_t m_ProductId;
    std::uint32_t m_Panels;
    std::uint32_t m_Ribbon;
};

extern template class TSingleton<AUISettings>;

} // namespace ZymCore
