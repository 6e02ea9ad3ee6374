// Debug switches and their registry: lookups by name, and a name registered twice.
#include <ZymCoreService/AcDebugMode.h>
#include <ZymCoreService/AcDebugModeManager.h>

#include <gtest/gtest.h>

#include <vector>

using namespace ZymCore;

namespace
{

// The switches listed under a name, in the order they were added.
std::vector<AcDebugMode*> Listed(const std::wstring& name)
{
    // The whole registry is walked instead of asking for one match, because a name can be filed
    // more than once. The pointers are the registry's own entries, so a change made through one of
    // them shows up in later lookups by name.
    std::vector<AcDebugMode*> found;
    for (AcDebugModeManager::const_iterator it = AcDebugModeManager::Instance().begin();
         it != AcDebugModeManager::Instance().end(); ++it)
        if ((*it)->getName() == name)
            found.push_back(*it);
    return found;
}

} // namespace

TEST(DebugModes, NothingIsEnabledUnlessASwitchIsChangedDirectly)
{
    EXPECT_FALSE(AcDebugMode::isEnabled("never registered"));
    EXPECT_TRUE(AcDebugMode::registerDebugMode("ShowNormals", "Draw the normals of every face"));
    EXPECT_FALSE(AcDebugMode::isEnabled("ShowNormals"));
    EXPECT_FALSE(AcDebugMode::isEnabled("shownormals"));

    const std::vector<AcDebugMode*> listed = Listed(L"ShowNormals");
    // Holds only while no other test in the process registers this name, since a repeated name is
    // added to the shared list, not refused.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->getDesc(), L"Draw the normals of every face");
    // Registering leaves a switch off. Writing the field of the registered object is what turns it
    // on, for the narrow lookup and the manager's wide one alike.
    listed[0]->m_bEnabled = true;
    EXPECT_TRUE(AcDebugMode::isEnabled("ShowNormals"));
    EXPECT_TRUE(AcDebugModeManager::Instance().isEnabled(L"ShowNormals"));
}

TEST(DebugModes, ASecondRegistrationOfANameIsListedAndFiledInsteadOfTheFirst)
{
    EXPECT_TRUE(AcDebugMode::registerDebugMode("Twice", "first"));
    EXPECT_TRUE(AcDebugMode::registerDebugMode("Twice", "second"));
    const std::vector<AcDebugMode*> listed = Listed(L"Twice");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->getDesc(), L"first");
    EXPECT_EQ(listed[1]->getDesc(), L"second");

    // Both objects stay in the list, but the lookup by name follows the later one: enabling the
    // first changes nothing, enabling the second does.
    listed[0]->m_bEnabled = true;
    EXPECT_FALSE(AcDebugMode::isEnabled("Twice"));
    listed[1]->m_bEnabled = true;
    EXPECT_TRUE(AcDebugMode::isEnabled("Twice"));
}

TEST(DebugModes, SwitchesCopyAllThreeFieldsAndTheManagerIgnoresNull)
{
    AcDebugMode mode;
    EXPECT_TRUE(mode.getName().empty());
    EXPECT_FALSE(mode.isEnabled());
    mode.m_ModeName = L"Copy";
    mode.m_Desc = L"copied";
    mode.m_bEnabled = true;
    const AcDebugMode copy(mode);
    AcDebugMode assigned;
    assigned = mode;
    for (const AcDebugMode* m : std::vector<const AcDebugMode*>{&copy, &assigned})
    {
        EXPECT_EQ(m->getName(), L"Copy");
        EXPECT_EQ(m->getDesc(), L"copied");
        EXPECT_TRUE(m->isEnabled());
    }

    AcDebugModeManager manager;
    manager.add(nullptr);
    EXPECT_EQ(manager.begin(), manager.end());
    manager.add(&mode);
    const AcDebugModeManager copied(manager);
    EXPECT_TRUE(copied.isEnabled(L"Copy"));
    // Copying a manager copies pointers, not switches: the copy's first entry is still the address
    // of mode.
    EXPECT_EQ(*copied.begin(), &mode);
}
