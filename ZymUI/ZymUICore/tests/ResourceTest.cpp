// Resource libraries: loading them, switching the current one, and reading their records.
#include "UICoreTestUtil.h"

#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymUICore/ASwitchRes.h>
#include <ZymUICore/AuDllObject.h>
#include <ZymUICore/AuResource.h>
#include <ZymUICore/AuResourceManager.h>

#include <wx/menu.h>

#include <filesystem>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ZymUITest
{
namespace
{

using namespace ZymCore;
using ZymTest::LogCapture;

TEST(SwitchResTest, NestedScopesRestoreInReverseAndACopySwitchesNothing)
{
    int outer = 0;
    int inner = 0;
    ASSERT_EQ(ASwitchRes::GetCurrent(), nullptr);
    {
        ASwitchRes first(&outer);
        EXPECT_EQ(ASwitchRes::GetCurrent(), &outer);
        {
            ASwitchRes second(&inner);
            EXPECT_EQ(ASwitchRes::GetCurrent(), &inner);
            {
                // The copy remembers what `second` remembered and switches nothing now.
                ASwitchRes copy(second);
                EXPECT_EQ(ASwitchRes::GetCurrent(), &inner);
            }
            EXPECT_EQ(ASwitchRes::GetCurrent(), &outer);
        }
        EXPECT_EQ(ASwitchRes::GetCurrent(), &outer);
    }
    EXPECT_EQ(ASwitchRes::GetCurrent(), nullptr);
}

TEST(DllObjectTest, ASecondLoadFailsAndKeepsTheHandle)
{
    AuDllObject dll(L"ZymUICoreTestRes.dll");
    ASSERT_TRUE(dll.LoadLibraryW());
    const AuDllObject::ModuleHandle handle = dll.GetHandle();
    ASSERT_NE(handle, nullptr);
    LogCapture log;
    EXPECT_TRUE(ZymTest::FailedWith(!dll.LoadLibraryW(), log, {"DLL Already Loaded"}));
    EXPECT_EQ(dll.GetHandle(), handle);
    dll.FreeLibrary();
    EXPECT_EQ(dll.GetHandle(), nullptr);
}

TEST(DllObjectTest, AMissingLibraryIsReportedByItsName)
{
    LogCapture log;
    AuDllObject dll(L"ZymNoSuchRes.dll");
    EXPECT_TRUE(ZymTest::FailedWith(!dll.LoadLibraryW(), log, {"Failed to load DLL: ZymNoSuchRes.dll"}));
    EXPECT_EQ(dll.GetHandle(), nullptr);
}

// The test library: string 100, icon 200 at 16 and 32 px, image strip 300 of three 16 px cells
// (red, green, blue), image 301 that is no PNG, toolbar 400, menu 500.
class ResourceLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        ASSERT_TRUE(dll.LoadLibraryW());
    }

    // The icon's size, and the colour of its middle pixel (a diagonal runs through the middle, so
    // the pixel beside it) as "r g b".
    static std::string Describe(const wxBitmapBundle& icon, int size)
    {
        if (!icon.IsOk())
            return "none";
        const wxImage image = icon.GetBitmap(wxSize(size, size)).ConvertToImage();
        const int x = image.GetWidth() / 2;
        const int y = image.GetHeight() / 4;
        return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + " " +
               std::to_string(image.GetRed(x, y)) + " " + std::to_string(image.GetGreen(x, y)) + " " +
               std::to_string(image.GetBlue(x, y));
    }

    AuDllObject dll{L"ZymUICoreTestRes.dll"};
};

TEST_F(ResourceLookupTest, ReadsEachKindFromTheCurrentLibrary)
{
    ASwitchRes scope(dll.GetHandle());
    EXPECT_EQ(AuResource::LoadString(100), L"Grüße from the test resources");
    EXPECT_EQ(Describe(AuResource::LoadIcon(200, 16), 16), "16x16 180 40 160");
    EXPECT_EQ(Describe(AuResource::LoadIcon(200, 32), 32), "32x32 180 40 160");
    // A size the library lacks comes from the nearest one.
    EXPECT_EQ(Describe(AuResource::LoadIcon(200, 24), 24).substr(0, 5), "24x24");
    const wxImage strip = AuResource::LoadImage(300);
    ASSERT_TRUE(strip.IsOk());
    EXPECT_EQ(strip.GetWidth(), 48);
    EXPECT_EQ(strip.GetHeight(), 16);
    EXPECT_EQ(strip.GetRed(8, 8), 220);
    EXPECT_EQ(strip.GetGreen(24, 8), 180);
    EXPECT_EQ(strip.GetBlue(40, 8), 220);
    EXPECT_EQ(AuResource::LoadToolbar(400), (std::vector<int>{6003, 6002, 0, 6006}));
    // A menu's items take their texts from the strings of their commands; one without a string is left out.
    const std::unique_ptr<wxMenu> menu = AuResource::LoadMenu(500);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    for (const wxMenuItem* item : menu->GetMenuItems())
        items.push_back(item->IsSeparator()
                            ? "-"
                            : std::to_string(item->GetId()) + " " + item->GetItemLabelText().utf8_string());
    EXPECT_EQ(items, (std::vector<std::string>{"6003 Pan", "-", "6002 Orbit"}));
}

TEST_F(ResourceLookupTest, FindsNothingOutsideAScopeOrUnderAnotherId)
{
    EXPECT_EQ(AuResource::LoadString(100), L"");
    EXPECT_FALSE(AuResource::LoadIcon(200, 16).IsOk());
    EXPECT_FALSE(AuResource::LoadImage(300).IsOk());
    EXPECT_TRUE(AuResource::LoadToolbar(400).empty());
    EXPECT_EQ(AuResource::LoadMenu(500), nullptr);
    ASwitchRes scope(dll.GetHandle());
    // A toolbar is no menu and a menu no toolbar.
    EXPECT_EQ(AuResource::LoadMenu(400), nullptr);
    EXPECT_TRUE(AuResource::LoadToolbar(500).empty());
    EXPECT_EQ(AuResource::LoadString(101), L"");
    // A kind is looked up among its own records only.
    EXPECT_FALSE(AuResource::LoadIcon(100, 16).IsOk());
    EXPECT_FALSE(AuResource::LoadImage(200).IsOk());
    EXPECT_FALSE(AuResource::LoadIcon(200, 0).IsOk());
    // A record whose bytes are no PNG.
    EXPECT_FALSE(AuResource::LoadImage(301).IsOk());
}

TEST_F(ResourceLookupTest, ALibraryWithoutATableGivesNothing)
{
    // The UI core itself is loaded and exports no table.
    AuDllObject other(L"ZymUICore.dll");
    ASSERT_TRUE(other.LoadLibraryW());
    ASwitchRes scope(other.GetHandle());
    EXPECT_EQ(AuResource::LoadString(100), L"");
    EXPECT_FALSE(AuResource::LoadIcon(200, 16).IsOk());
}

TEST(ResourceManagerTest, LendsTheUIResourceLibrary)
{
    ZYM_REQUIRE_WX();
    const AuResourceManager& manager = AuResourceManager::Instance();
    ASSERT_NE(manager.GetResourceHandler(), nullptr);
    const wxBitmapBundle icon = manager.LoadIcon(128, 32);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetDefaultSize(), wxSize(32, 32));
    EXPECT_EQ(AuResource::LoadString(manager.GetResourceHandler(), 1), L"Zymora Component Designer");
}

// Run by the next test in a copy of this program whose folder lacks the UI resource library.
TEST(ResourceManagerWithoutLibrary, AssertsAndLendsNothing)
{
    if (!std::getenv("ZYM_UI_RESOURCES_REMOVED"))
        GTEST_SKIP() << "runs inside ResourceManagerTest.WithoutItsLibraryAssertsAndFindsNothing";
    LogCapture log;
    AuResourceManager manager;
    EXPECT_EQ(manager.GetResourceHandler(), nullptr);
    EXPECT_TRUE(ZymTest::LoggedExactly(
        log, {"Failed to load DLL: ZymUIRes.dll", "Failed to load ZymUIRes.dll"}, LOG_CRITICAL));
    EXPECT_FALSE(manager.LoadIcon(128, 16).IsOk());
}

TEST(ResourceManagerTest, WithoutItsLibraryAssertsAndFindsNothing)
{
    // The program folder again, with this program copied (it finds its folder from its own file) and
    // every other file linked, but for the UI resource library.
    namespace fs = std::filesystem;
    const fs::path programs = AStringUtil::W2Utf8(AFileUtil::moduleDirectory());
    const fs::path self = fs::read_symlink("/proc/self/exe");
    ZymTest::TempFolder folder;
    const fs::path copy = fs::path(folder.File("")) / self.filename();
    for (const fs::directory_entry& entry : fs::directory_iterator(programs))
    {
        const fs::path name = entry.path().filename();
        if (name == "libZymUIRes.so")
            continue;
        if (name == self.filename())
            fs::copy_file(entry.path(), copy);
        else
            fs::create_symlink(entry.path(), fs::path(folder.File("")) / name);
    }
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back("ZYM_UI_RESOURCES_REMOVED=1");
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    std::string program = copy.string();
    std::string filter = "--gtest_filter=ResourceManagerWithoutLibrary.AssertsAndLendsNothing";
    char* argv[] = {&program[0], &filter[0], nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run without the library failed";
}

} // namespace
} // namespace ZymUITest
