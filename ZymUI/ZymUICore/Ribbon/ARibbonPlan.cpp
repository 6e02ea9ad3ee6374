// ARibbonPlan: the editor, camera, style and window panels and the mask bits that choose them.
#include <ZymUICore/ACommandIds.h>
#include <ZymUICore/ARibbonPlan.h>
#include <ZymUICore/AUISettings.h>

namespace ZymCore
{

namespace
{

// The helpers below fill an Entry by position: kind, command, icon, strip index, text id, tooltip
// id, description id. Most fields are integers, so moving one in the struct would still compile
// here but give the numbers other meanings.
typedef ARibbonPlan::Entry Entry;
typedef ACommandIds Ids;

// Resource ids of the images that Strip entries are cut from. A panel names one strip, and all its
// Strip indexes refer to that one.
const unsigned int SelectionStrip = 5010;
const unsigned int ViewStrip = 5009;

// A large button whose text, tooltip and description are the command's own string.
Entry Large(int command, unsigned int icon)
{
    // The command number serves as the string id too, so each command needs a string with its own
    // number in the library.
    return {Entry::Large, command, icon, -1, unsigned(command), unsigned(command), unsigned(command)};
}

// A large button with a description of its own.
Entry Large(int command, unsigned int icon, unsigned int description)
{
    // With a description string that differs from the tooltip, the button's tooltip gets two
    // lines.
    return {Entry::Large, command, icon, -1, unsigned(command), unsigned(command), description};
}

Entry Strip(int command, int index)
{
    // The picture comes from the strip cell, so the icon id is 0 and index counts cells from 0. A
    // text id of 0 means no label.
    return {Entry::Strip, command, 0, index, 0, unsigned(command), 0};
}

// Without text the text id is 0, which makes PanelBuilder put the button on a tool bar; the
// tooltip still uses the command's string.
Entry SmallIcon(int command, unsigned int icon, bool withText)
{
    return {Entry::SmallIcon,  command,          icon, -1, withText ? unsigned(command) : 0,
            unsigned(command), unsigned(command)};
}

Entry Separator()
{
    return {Entry::Separator, 0, 0, -1, 0, 0, 0};
}

void PlanEditor(std::uint32_t ribbon, ARibbonPlan::Panel& panel)
{
    panel.titleId = 6030;
    panel.stripId = SelectionStrip;
    // The index selects the picture and the list order sets the position, so the two are
    // independent: the first strip button shows cell 1 and cell 0 comes fourth. The highest index,
    // 7, needs a strip 128 pixels wide. The separator at the end matters only when the editing
    // group follows.
    panel.entries = {Large(Ids::SelectId, 5007),    Strip(Ids::SelectByClickId, 1),
                     Strip(Ids::SelectVertexId, 4), Strip(Ids::SelectEdgeId, 5),
                     Strip(Ids::SelectByRectId, 0), Strip(Ids::SelectFaceId, 6),
                     Strip(Ids::SelectNodeId, 7),   Separator()};
    if (ribbon & AUISettings::EditingGroupRibbon)
        panel.entries.insert(panel.entries.end(),
                             {Large(Ids::CopyId, 5020), Large(Ids::MoveId, 5014), Large(Ids::DeleteId, 5012),
                              Large(Ids::AlignXId, 5035), Large(Ids::AlignYId, 5034)});
}

void PlanCamera(std::uint32_t ribbon, ARibbonPlan::Panel& panel)
{
    panel.titleId = 6008;
    panel.stripId = ViewStrip;
    // Assigning the list replaces whatever entries the panel held before. The last view uses cell
    // 6, so the strip has to be at least 112 pixels wide.
    panel.entries = {Large(Ids::ContinuousOrbitId, 5001),
                     Large(Ids::ConstrainedOrbitId, 5000),
                     Large(Ids::PanId, 5006),
                     Large(Ids::ZoomRealtimeId, 5003),
                     Large(Ids::ZoomWindowId, 5004),
                     Large(Ids::FitId, 5002),
                     Separator(),
                     Strip(Ids::FrontViewId, 0),
                     Strip(Ids::BackViewId, 1),
                     Strip(Ids::LeftViewId, 2),
                     Strip(Ids::RightViewId, 3),
                     Strip(Ids::TopViewId, 4),
                     Strip(Ids::BottomViewId, 5),
                     Strip(Ids::ISOViewId, 6)};
    // This optional group brings its own leading separator, so the panel does not end in one when
    // the group is left out.
    if (ribbon & AUISettings::ProjectionGroupRibbon)
        panel.entries.insert(panel.entries.end(),
                             {Separator(), Large(Ids::OrthoViewId, 5026, 6041), Large(Ids::WalkId, 5008)});
}

void PlanStyle(ARibbonPlan::Panel& panel)
{
    panel.titleId = 6045;
    // No Strip entries follow, and 0 tells PanelBuilder to load no strip image.
    panel.stripId = 0;
    panel.entries = {Large(Ids::ShowWorkplaneId, 5030, 6047), Large(Ids::VizAnnotationId, 5033, 6050),
                     SmallIcon(Ids::VizEdgeId, 5027, false), SmallIcon(Ids::VizFaceId, 5028, false),
                     SmallIcon(Ids::VizMaterialId, 5029, false)};
}

void PlanWindow(std::uint32_t panels, ARibbonPlan::Panel& panel)
{
    struct PaneButton
    {
        std::uint32_t bit;
        int command;
        unsigned int icon;
    };
    // One row for each window that can be toggled; the row order is the button order. The bits are
    // those of the panel mask, not of the ribbon mask that decides about the whole panel.
    static const PaneButton s_Buttons[] = {
        {AUISettings::ScriptPanel, Ids::ScriptWindowId, 5024},
        {AUISettings::PropertiesPanel, Ids::PropertyWindowId, 5022},
        {AUISettings::ProjectPanel, Ids::ProjectWindowId, 5022},
        {AUISettings::OutputPanel, Ids::OutputWindowId, 5025},
        {AUISettings::LibraryPanel, Ids::LibraryWindowId, 5022},
    };
    panel.titleId = 6035;
    panel.stripId = 0;
    // Needed because the buttons are appended one by one; a reused panel would otherwise keep its
    // old entries.
    panel.entries.clear();
    // With only the script and output bits set, the result is the script button, the output button
    // and the separator. With no bit set the panel is still planned, holding just the separator.
    for (const PaneButton& button : s_Buttons)
        if (panels & button.bit)
            panel.entries.push_back(SmallIcon(button.command, button.icon, true));
    panel.entries.push_back(Separator());
}

} // namespace

// The ribbon mask decides whether the panel exists and which optional groups it has; the panel
// mask matters only for the window panel. On false only the kind has been written, so the rest of
// the panel must not be used.
bool ARibbonPlan::PlanPanel(PanelKind kind, std::uint32_t ribbonMask, std::uint32_t panelMask, Panel& panel)
{
    panel.kind = kind;
    switch (kind)
    {
    case EditorPanel:
        if (!(ribbonMask & AUISettings::EditorRibbon))
            return false;
        PlanEditor(ribbonMask, panel);
        return true;
    case CameraPanel:
        // The camera panel has no bit of its own: any ribbon bit brings it in, so a mask with just
        // WindowRibbon gives both the camera and the window panel.
        if (ribbonMask == 0)
            return false;
        PlanCamera(ribbonMask, panel);
        return true;
    case StylePanel:
        if (!(ribbonMask & AUISettings::StyleRibbon))
            return false;
        PlanStyle(panel);
        return true;
    case WindowPanel:
        if (!(ribbonMask & AUISettings::WindowRibbon))
            return false;
        PlanWindow(panelMask, panel);
        return true;
    }
    // Reached only for a value outside the four kinds. As the switch has no default, a compiler
    // can warn when a new kind is not handled.
    return false;
}

std::vector<ARibbonPlan::Panel> ARibbonPlan::PlanPanels(std::uint32_t ribbonMask, std::uint32_t panelMask)
{
    std::vector<Panel> panels;
    // The list order is the order of the result. A ribbon mask of 0 fails every test in PlanPanel
    // and gives an empty list, whatever the panel mask holds.
    for (PanelKind kind : {EditorPanel, CameraPanel, StylePanel, WindowPanel})
    {
        // A fresh panel for each kind, so nothing from one plan carries over into the next.
        Panel panel;
        if (PlanPanel(kind, ribbonMask, panelMask, panel))
            panels.push_back(panel);
    }
    return panels;
}

} // namespace ZymCore
