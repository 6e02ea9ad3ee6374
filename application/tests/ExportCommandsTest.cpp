// The program's Export commands: what start-up registered and mapped, and a name another library took.
#include "ExportCommands.h"

#include <ZymDataView/ACommand.h>

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{

using ZymCore::ACommandManager;

// Both tests work on the one ACommandManager instance. The first looks up commands by id and by
// name without registering them, so it relies on registration having run before it; the second
// adds a probe name and id of its own and leaves them there.
TEST(ExportCommands, StartUpMapsEachIdToItsCommandDisabledWithoutAView)
{
    struct Case
    {
        unsigned int id;
        const wchar_t* name;
        const std::type_info& type;
    };
    const Case cases[] = {{32771, L"Export", typeid(AExportRootCommand)},
                          {32772, L"ExportSmartModel", typeid(AExportSmartModelCommand)},
                          {32773, L"ExportStl", typeid(AExportBrepCommand<ExportTraitStl>)},
                          {32774, L"ExportIges", typeid(AExportBrepCommand<ExportTraitIges>)},
                          {32776, L"ExportStep", typeid(AExportBrepCommand<ExportTraitStep>)}};
    for (const Case& c : cases)
    {
        ZymCore::ACommand* command = ACommandManager::Instance().findCommand(c.id);
        // Stops the test here on a missing id, since the lines below dereference the pointer.
        ASSERT_NE(command, nullptr) << c.id;
        EXPECT_EQ(command, ACommandManager::Instance().findCommand(c.name));
        EXPECT_EQ(command->GetName(), c.name);
        // Compares the dynamic type of the object, which tells the three AExportBrepCommand
        // instantiations apart.
        EXPECT_TRUE(typeid(*command) == c.type) << c.id;
        command->SetViewContext(nullptr);
        EXPECT_FALSE(command->IsEnabled()) << c.id;
    }
    // The ids have a gap between IGES (32774) and STEP (32776), and it must stay unmapped.
    EXPECT_EQ(ACommandManager::Instance().findCommand(32775u), nullptr);
    EXPECT_EQ(ExportTraitStl::Name(), L"Stl");
    EXPECT_EQ(ExportTraitIges::Name(), L"Iges");
    EXPECT_EQ(ExportTraitStep::Name(), L"Step");
}

TEST(ExportCommands, ANameTakenEarlierKeepsItsCommandAndTheIdStillMapsToIt)
{
    ZymCore::ACommand* rival = new AExportRootCommand();
    ASSERT_TRUE(ACommandManager::Instance().registerCommand(L"ExportRivalProbe", rival));
    // The name is already taken, so id 40001 must lead to the rival and not to an STL command.
    RegisterExportCommand<AExportBrepCommand<ExportTraitStl>>(L"ExportRivalProbe", 40001);
    EXPECT_EQ(ACommandManager::Instance().findCommand(L"ExportRivalProbe"), rival);
    EXPECT_EQ(ACommandManager::Instance().findCommand(40001u), rival);
}

} // namespace
