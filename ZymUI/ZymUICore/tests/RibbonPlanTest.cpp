// The ribbon plan: which panels each mode's masks give, with their buttons, images and texts.
#include <ZymTestSupport/CaseName.h>
#include <ZymUICore/ARibbonPlan.h>

#include <gtest/gtest.h>

#include <sstream>

namespace ZymUITest
{
namespace
{

using ZymCore::ARibbonPlan;

// Titles, then each entry as kind and command, with "|" for a separator.
std::string Outline(const std::vector<ARibbonPlan::Panel>& panels)
{
    // The write position is 0 only while nothing has been written, so " / " goes between panels
    // and never before the first.
    std::ostringstream text;
    for (const ARibbonPlan::Panel& panel : panels)
    {
        text << (text.tellp() > 0 ? " / " : "") << panel.titleId << ":";
        for (const ARibbonPlan::Entry& entry : panel.entries)
        {
            // The letter is picked by the numeric value of the kind, so the string must keep the
            // order of the enumerators: Separator has to be 3 to give "|". Reordering the kinds
            // changes the letters, and a new kind above 3 needs its own letter here, or the index
            // runs past the list.
            static const char* const s_Kinds = "LSI|";
            text << " " << s_Kinds[entry.kind];
            // A separator's command id is left out, so these outlines do not check it.
            if (entry.kind != ARibbonPlan::Entry::Separator)
                text << entry.commandId;
        }
    }
    // No panels give an empty string, which is what the NoRibbon case expects.
    return text.str();
}

// One row of the table below. The rows are brace-initialised by position, so the order of the
// fields matters, and swapping the two masks would still compile.
struct PlanCase
{
    const char* name;
    // Selects panels and the groups inside them. For example, 0xE47 differs from 0x647 by 0x800,
    // and that bit adds the last camera group, "| L6040 L6007".
    std::uint32_t ribbon;
    // Selects the buttons of the window panel only. 0x2C gives three of them and 0x2F, with two
    // more bits, gives five. It does not bring up the panel by itself: CameraOnly passes 0x2F and
    // gets no window panel.
    std::uint32_t panels;
    // The expected text in the format of Outline, where order counts. The window panel ends with a
    // separator even when it has no buttons, hence "6035: |" in NoPanes.
    const char* outline;
};

class RibbonPlanMasks : public ::testing::TestWithParam<PlanCase>
{
};

TEST_P(RibbonPlanMasks, GiveThePanelsAndButtonsInOrder)
{
    const PlanCase& c = GetParam();
    // Comparing one string checks panels, groups and order together, and a failure prints both
    // layouts in full.
    EXPECT_EQ(Outline(ARibbonPlan::PlanPanels(c.ribbon, c.panels)), c.outline);
}

// The empty first argument means the test names get no instantiation prefix. The last argument
// generates the name suffix of each case, and GoogleTest needs those suffixes to be unique.
INSTANTIATE_TEST_SUITE_P(
    , RibbonPlanMasks,
    ::testing::Values(
        // The component editor: no editor panel; the window panel has the panes of its mask only.
        PlanCase{"ComponentEditor", 0x601, 0x2C,
                 "6008: L6002 L6001 L6003 L6004 L6005 L6006 | S6009 S6010 S6013 S6014 S6011 S6012 S6015 / "
                 "6045: L6046 L6049 I6042 I6043 I6044 / 6035: I6037 I6036 I6038 |"},
        // Assembly: the editing group, but not the camera's projection and walk group.
        PlanCase{"Assembly", 0x647, 0x2F,
                 "6030: L6000 S6020 S6016 S6017 S6021 S6018 S6019 | L6031 L6027 L6022 L6052 L6051 / "
                 "6008: L6002 L6001 L6003 L6004 L6005 L6006 | S6009 S6010 S6013 S6014 S6011 S6012 S6015 / "
                 "6045: L6046 L6049 I6042 I6043 I6044 / 6035: I6037 I6036 I6039 I6038 I6048 |"},
        PlanCase{"EveryGroup", 0xE47, 0x7,
                 "6030: L6000 S6020 S6016 S6017 S6021 S6018 S6019 | L6031 L6027 L6022 L6052 L6051 / "
                 "6008: L6002 L6001 L6003 L6004 L6005 L6006 | S6009 S6010 S6013 S6014 S6011 S6012 S6015 | "
                 "L6040 L6007 / 6045: L6046 L6049 I6042 I6043 I6044 / 6035: I6036 I6039 I6048 |"},
        // The window panel is built without a pane to show.
        PlanCase{"NoPanes", 0x607, 0,
                 "6030: L6000 S6020 S6016 S6017 S6021 S6018 S6019 | L6031 L6027 L6022 L6052 L6051 / "
                 "6008: L6002 L6001 L6003 L6004 L6005 L6006 | S6009 S6010 S6013 S6014 S6011 S6012 S6015 / "
                 "6045: L6046 L6049 I6042 I6043 I6044 / 6035: |"},
        // Bit 0x001 alone still asks for the camera panel; no bit gives nothing at all.
        PlanCase{"CameraOnly", 0x001, 0x2F,
                 "6008: L6002 L6001 L6003 L6004 L6005 L6006 | S6009 S6010 S6013 S6014 S6011 S6012 S6015"},
        PlanCase{"NoRibbon", 0, 0x2F, ""}),
    ZymTest::CaseName());

// Every entry with all its ids: kind, command, icon or strip cell, text, tooltip, description.
std::string Detail(const ARibbonPlan::Panel& panel)
{
    std::ostringstream text;
    text << panel.titleId << " strip " << panel.stripId << "\n";
    for (const ARibbonPlan::Entry& entry : panel.entries)
    {
        // Unlike Outline, this names the kinds instead of indexing by their value, so it does not
        // depend on the order of the enumerators.
        switch (entry.kind)
        {
        case ARibbonPlan::Entry::Separator:
            text << "|\n";
            // This continues the loop over the entries, skipping the text, tooltip and description
            // ids written after the switch. The break in the next case leaves only the switch, so
            // those ids still follow.
            continue;
        case ARibbonPlan::Entry::Strip:
            // A strip button shows its cell within the panel's strip image, so its icon id is not
            // printed or checked.
            text << "S " << entry.commandId << " cell " << entry.index;
            break;
        default:
            // Takes both Large and the small icon kind, which differ only in the letter. Any kind
            // added later would also be printed as "I".
            text << (entry.kind == ARibbonPlan::Entry::Large ? "L " : "I ") << entry.commandId << " icon "
                 << entry.iconId;
        }
        text << " text " << entry.textId << " tip " << entry.tooltipId << " desc " << entry.descriptionId
             << "\n";
    }
    return text.str();
}

TEST(RibbonPlanTest, EveryButtonHasItsImageAndStrings)
{
    // 0xE47 is the mask of the EveryGroup case, and 0x3F adds 0x10 to the 0x2F used for Assembly,
    // so each panel appears with its full set of buttons.
    const std::vector<ARibbonPlan::Panel> panels = ARibbonPlan::PlanPanels(0xE47, 0x3F);
    // This has to stop the test on a mismatch, because the panels are indexed from 0 to 3 below.
    ASSERT_EQ(panels.size(), 4u);
    EXPECT_EQ(panels[0].kind, ARibbonPlan::EditorPanel);
    // The cells do not follow the button order: 6020 takes cell 1 and 6021 takes cell 0, while
    // cells 2 and 3 go unused here. Strip buttons have a tooltip but 0 for text and description.
    EXPECT_EQ(Detail(panels[0]), "6030 strip 5010\n"
                                 "L 6000 icon 5007 text 6000 tip 6000 desc 6000\n"
                                 "S 6020 cell 1 text 0 tip 6020 desc 0\n"
                                 "S 6016 cell 4 text 0 tip 6016 desc 0\n"
                                 "S 6017 cell 5 text 0 tip 6017 desc 0\n"
                                 "S 6021 cell 0 text 0 tip 6021 desc 0\n"
                                 "S 6018 cell 6 text 0 tip 6018 desc 0\n"
                                 "S 6019 cell 7 text 0 tip 6019 desc 0\n"
                                 "|\n"
                                 "L 6031 icon 5020 text 6031 tip 6031 desc 6031\n"
                                 "L 6027 icon 5014 text 6027 tip 6027 desc 6027\n"
                                 "L 6022 icon 5012 text 6022 tip 6022 desc 6022\n"
                                 "L 6052 icon 5035 text 6052 tip 6052 desc 6052\n"
                                 "L 6051 icon 5034 text 6051 tip 6051 desc 6051\n");
    EXPECT_EQ(panels[1].kind, ARibbonPlan::CameraPanel);
    // Here the cells run from 0 to 6 in button order, although the commands do not: 6013 comes
    // after 6010. The description of 6040 is 6041, so the string ids cannot all be derived from
    // the command.
    EXPECT_EQ(Detail(panels[1]), "6008 strip 5009\n"
                                 "L 6002 icon 5001 text 6002 tip 6002 desc 6002\n"
                                 "L 6001 icon 5000 text 6001 tip 6001 desc 6001\n"
                                 "L 6003 icon 5006 text 6003 tip 6003 desc 6003\n"
                                 "L 6004 icon 5003 text 6004 tip 6004 desc 6004\n"
                                 "L 6005 icon 5004 text 6005 tip 6005 desc 6005\n"
                                 "L 6006 icon 5002 text 6006 tip 6006 desc 6006\n"
                                 "|\n"
                                 "S 6009 cell 0 text 0 tip 6009 desc 0\n"
                                 "S 6010 cell 1 text 0 tip 6010 desc 0\n"
                                 "S 6013 cell 2 text 0 tip 6013 desc 0\n"
                                 "S 6014 cell 3 text 0 tip 6014 desc 0\n"
                                 "S 6011 cell 4 text 0 tip 6011 desc 0\n"
                                 "S 6012 cell 5 text 0 tip 6012 desc 0\n"
                                 "S 6015 cell 6 text 0 tip 6015 desc 0\n"
                                 "|\n"
                                 "L 6040 icon 5026 text 6040 tip 6040 desc 6041\n"
                                 "L 6007 icon 5008 text 6007 tip 6007 desc 6007\n");
    EXPECT_EQ(panels[2].kind, ARibbonPlan::StylePanel);
    // With no strip buttons the strip id is 0. The two large buttons have descriptions one above
    // their commands, and the small ones have no text but keep their tooltip and description.
    EXPECT_EQ(Detail(panels[2]), "6045 strip 0\n"
                                 "L 6046 icon 5030 text 6046 tip 6046 desc 6047\n"
                                 "L 6049 icon 5033 text 6049 tip 6049 desc 6050\n"
                                 "I 6042 icon 5027 text 0 tip 6042 desc 6042\n"
                                 "I 6043 icon 5028 text 0 tip 6043 desc 6043\n"
                                 "I 6044 icon 5029 text 0 tip 6044 desc 6044\n");
    // Small icons carry a text in this panel, unlike those of the style panel. Icon 5022 is shared
    // by 6036, 6039 and 6048, so an icon id does not identify a button.
    EXPECT_EQ(panels[3].kind, ARibbonPlan::WindowPanel);
    // The object pane (0x10) has no button.
    EXPECT_EQ(Detail(panels[3]), "6035 strip 0\n"
                                 "I 6037 icon 5024 text 6037 tip 6037 desc 6037\n"
                                 "I 6036 icon 5022 text 6036 tip 6036 desc 6036\n"
                                 "I 6039 icon 5022 text 6039 tip 6039 desc 6039\n"
                                 "I 6038 icon 5025 text 6038 tip 6038 desc 6038\n"
                                 "I 6048 icon 5022 text 6048 tip 6048 desc 6048\n"
                                 "|\n");
}

} // namespace
} // namespace ZymUITest
