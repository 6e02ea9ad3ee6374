// ARibbonPlan: which code-made ribbon panels a mode gets, with their buttons, images and texts.
#pragma once

#include <cstdint>
#include <vector>

namespace ZymCore
{

// The plan is plain data: the wx builder (ARibbonPanel) walks it, and it can be read without a
// display. Panels come in the order editor, camera, style, window; ids of images and texts name
// records of the UI resource library (0: none).
class ARibbonPlan
{
public:
    enum PanelKind
    {
        EditorPanel,
        CameraPanel,
        StylePanel,
        WindowPanel
    };

    struct Entry
    {
        enum Kind
        {
            // A large button: an icon at 32 and 16 pixels, its text below.
            Large,
            // A small button whose image is cell `index` of the panel's image strip.
            Strip,
            // A small button with an icon at 16 pixels, with its text when it has one.
            SmallIcon,
            Separator
        };

        Kind kind;
        int commandId;
        unsigned int iconId; // Large and SmallIcon
        int index;           // Strip: the cell of the panel's strip
        unsigned int textId;
        unsigned int tooltipId;
        unsigned int descriptionId;
    };

    struct Panel
    {
        PanelKind kind;
        unsigned int titleId;
        // The image strip of the panel's Strip entries; 0 when it has none.
        unsigned int stripId;
        std::vector<Entry> entries;
    };

    ARibbonPlan() = delete;

    // The panel of that kind for the masks (AUISettings' ribbon and panel masks); false when the
    // ribbon mask does not ask for it.
    static bool PlanPanel(PanelKind kind, std::uint32_t ribbonMask, std::uint32_t panelMask, Panel& panel);
    // Every panel the masks ask for, in order.
    static std::vector<Panel> PlanPanels(std::uint32_t ribbonMask, std::uint32_t panelMask);
};

} // namespace ZymCore
