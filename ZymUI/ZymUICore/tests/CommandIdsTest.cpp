// The command names and numbers: ready for other libraries' start-up code, unique, clear of the
// ribbon's own numbers.
#include "IdsProbe.h"

#include <ZymUICore/ACommandIds.h>
#include <ZymUICore/AuMenuIds.h>
#include <ZymUICore/AuResource.h>

#include <wx/defs.h>

#include <set>
#include <vector>

namespace ZymUITest
{
namespace
{

using ZymCore::ACommandIds;
using ZymCore::AuMenuIds;
using ZymCore::AuResource;

TEST(CommandIdsTest, AreReadyWhenALinkingLibraryStarts)
{
    EXPECT_EQ(g_SelectSeenAtStartup, L"Select");
    EXPECT_EQ(g_SelectIdSeenAtStartup, 6000);
}

struct Entry
{
    const std::wstring& name;
    const wchar_t* text;
    int id;
};

// Every entry, with the text its name must have.
#define ZYM_ENTRY(name)                                                                                      \
    Entry                                                                                                    \
    {                                                                                                        \
        ACommandIds::name, L## #name, ACommandIds::name##Id                                                  \
    }
const Entry kEntries[] = {
    ZYM_ENTRY(Undo),
    ZYM_ENTRY(Redo),
    ZYM_ENTRY(Select),
    ZYM_ENTRY(SelectByClick),
    ZYM_ENTRY(SelectByRect),
    ZYM_ENTRY(SelectVertex),
    ZYM_ENTRY(SelectEdge),
    ZYM_ENTRY(SelectFace),
    ZYM_ENTRY(SelectNode),
    ZYM_ENTRY(ContinuousOrbit),
    ZYM_ENTRY(ConstrainedOrbit),
    ZYM_ENTRY(Pan),
    ZYM_ENTRY(ZoomRealtime),
    ZYM_ENTRY(ZoomWindow),
    ZYM_ENTRY(Fit),
    ZYM_ENTRY(Walk),
    ZYM_ENTRY(FrontView),
    ZYM_ENTRY(BackView),
    ZYM_ENTRY(TopView),
    ZYM_ENTRY(BottomView),
    ZYM_ENTRY(LeftView),
    ZYM_ENTRY(RightView),
    ZYM_ENTRY(ISOView),
    ZYM_ENTRY(OrthoView),
    ZYM_ENTRY(Delete),
    ZYM_ENTRY(Group),
    ZYM_ENTRY(Ungroup),
    ZYM_ENTRY(Paint),
    ZYM_ENTRY(Move),
    ZYM_ENTRY(Rotate),
    ZYM_ENTRY(Scale),
    ZYM_ENTRY(Image),
    ZYM_ENTRY(Copy),
    ZYM_ENTRY(AlignX),
    ZYM_ENTRY(AlignY),
    ZYM_ENTRY(NewProceduralElem),
    ZYM_ENTRY(Parameters),
    ZYM_ENTRY(RunScript),
    ZYM_ENTRY(PropertyWindow),
    ZYM_ENTRY(ScriptWindow),
    ZYM_ENTRY(OutputWindow),
    ZYM_ENTRY(ProjectWindow),
    ZYM_ENTRY(LibraryWindow),
    ZYM_ENTRY(VizEdge),
    ZYM_ENTRY(VizFace),
    ZYM_ENTRY(VizMaterial),
    ZYM_ENTRY(VizAnnotation),
    ZYM_ENTRY(ShowWorkplane),
};
#undef ZYM_ENTRY

TEST(CommandIdsTest, NamesAreTheirOwnTextAndNumbersAreUniqueOutsideTheRibbonsTexts)
{
    std::set<std::wstring> names;
    std::set<int> ids;
    const std::set<int> ribbonTexts = {6008, 6030, 6035, 6041, 6045, 6047, 6050};
    for (const Entry& entry : kEntries)
    {
        SCOPED_TRACE(std::string(entry.name.begin(), entry.name.end()));
        EXPECT_EQ(entry.name, entry.text);
        EXPECT_TRUE(names.insert(entry.name).second);
        EXPECT_TRUE(ids.insert(entry.id).second);
        EXPECT_EQ(ribbonTexts.count(entry.id), 0u);
        if (entry.id < 57643)
        {
            EXPECT_GE(entry.id, 6000);
            EXPECT_LE(entry.id, 6052);
        }
    }
    EXPECT_EQ(names.size(), 48u);
    EXPECT_EQ(ACommandIds::UndoId, 57643);
    EXPECT_EQ(ACommandIds::RedoId, 57644);
}

// Every command a menu, drop-down or tool can carry travels to wx under an id wx takes and comes back
// as itself: the table's numbers, the Export button's, the framework's standard numbers (wx's stock
// ids, which stay wx's on the way back) and the ends of the moved range.
TEST(CommandIdsTest, MenuIdsLieBelowWxsLimitAndLeadBackToTheirCommands)
{
    std::vector<int> commands = {32771,
                                 32772,
                                 32773,
                                 32774,
                                 32776,
                                 AuMenuIds::FirstMoved,
                                 AuMenuIds::LastMoved,
                                 1,
                                 215,
                                 22771,
                                 AuMenuIds::MovedBase - 1};
    for (const Entry& entry : kEntries)
        commands.push_back(entry.id);
    std::set<int> wxIds;
    for (int command : commands)
    {
        SCOPED_TRACE(command);
        const int id = AuMenuIds::ToWx(command);
        EXPECT_GT(id, 0);
        EXPECT_LT(id, AuMenuIds::Limit);
        EXPECT_TRUE(wxIds.insert(id).second);
        if (AuResource::StockId(command) == command)
        {
            EXPECT_EQ(AuMenuIds::ToCommand(id), command);
        }
    }
    EXPECT_EQ(AuMenuIds::ToWx(ACommandIds::UndoId), wxID_UNDO);
    EXPECT_EQ(AuMenuIds::ToCommand(wxID_UNDO), wxID_UNDO);
    // Numbers wx cannot take, and the moved ids themselves, which would come back as other commands.
    for (int command :
         {0, -5, AuMenuIds::LastMoved + 1, 60000, AuMenuIds::MovedBase, AuMenuIds::MovedBase + 4})
        EXPECT_EQ(AuMenuIds::ToWx(command), 0) << command;
}

} // namespace
} // namespace ZymUITest
