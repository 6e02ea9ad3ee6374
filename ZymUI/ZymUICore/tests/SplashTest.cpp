// The start-up splash on screen: its size and place, the status text per plug-in, the load order,
// and nothing at all without its picture.
#include "UICoreTestUtil.h"

#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/APluginSplashLoader.h>
#include <ZymUICore/ASplashDlg.h>
#include <ZymUICore/AuDllObject.h>

#include <wx/display.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using ZymCore::ASplashDlgLoader;
using ZymCore::AStringUtil;

namespace
{

// A plug-in list written into the program folder for one test.
class ProgramFolderList
{
public:
    // The process id in the file name keeps test programs that run at the same time from
    // overwriting each other's list.
    explicit ProgramFolderList(const std::string& text)
        : m_Name("splash-test-" + std::to_string(::getpid()) + ".ini"),
          m_Path(AStringUtil::W2Utf8(ZymCore::AFileUtil::moduleDirectory()) + "/" + m_Name)
    {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before anything reads the list.
        std::ofstream(m_Path, std::ios::binary) << text;
    }
    ~ProgramFolderList() { std::remove(m_Path.c_str()); }
    std::wstring Name() const { return AStringUtil::Utf82W(m_Name); }

private:
    // Must stay declared before m_Path: members are initialised in declaration order, and the path
    // is built from this name.
    std::string m_Name;
    std::string m_Path;
};

// Makes the modal service the given one for a scope.
class ScopedModalService
{
public:
    // The service in force is saved in the initialiser, before the body replaces it. The
    // destructor puts it back even when a failed ASSERT leaves the test early.
    explicit ScopedModalService(const std::shared_ptr<ZymCore::AuModalService>& service)
        : m_Previous(ZymCore::AuModalService::GetService())
    {
        ZymCore::AuModalService::SetService(service);
    }
    ~ScopedModalService() { ZymCore::AuModalService::SetService(m_Previous); }

private:
    std::shared_ptr<ZymCore::AuModalService> m_Previous;
};

// Returns the first top-level window that is an ASplashDlg by dynamic type, or null if there is
// none. The caller does not own the window.
ASplashDlg* FindSplash()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (auto* splash = dynamic_cast<ASplashDlg*>(window))
            return splash;
    }
    return nullptr;
}

// What the screen showed when a test plug-in's load hook ran.
struct Sighting
{
    std::string message;
    // Stays false when no splash window was found, which then fails the test's check.
    bool splashOpen = false;
    wxRect rect;
    std::wstring text;
    wxImage image;
};

// Counts its OnRun calls, so a test can prove that a loader was never started.
class CountingLoader : public ASplashDlgLoader
{
public:
    void OnRun() override { ++runs; }
    int runs = 0;
};

// Three lines per plug-in: the id used to find it, its library file, and the name that the splash
// shows after "Loading ".
const char* const TwoProbes = "ZymUISplashProbeA\nZymUISplashProbeA.dll\nProbe A\n"
                              "ZymUISplashProbeB\nZymUISplashProbeB.dll\nProbe B\n";

} // namespace

TEST(Splash, ShowsEachPluginNameWhileItLoadsThenCloses)
{
    ZYM_REQUIRE_WX();
    ZymCore::AuDllObject resources(L"ZymCoreRes.dll");
    ASSERT_TRUE(resources.LoadLibraryW());
    const ProgramFolderList list(TwoProbes);
    const ScopedModalService modal(std::make_shared<ZymCore::AuWxModalService>());

    std::vector<Sighting> sightings;
    // The observer writes to a local vector through a reference, so it is disconnected below
    // before that vector goes out of scope. Messages without " OnLoad" are passed over.
    ZymCore::AEventHandle watch = ZymCore::ALogEvent::RegisterObserver(
        [&](ZymCore::ALogEvent& event)
        {
            const std::string message = AStringUtil::W2Utf8(event.GetMessage());
            if (message.find(" OnLoad") == std::string::npos)
                return;
            // Everything is copied at this moment, while the plug-in loads, because the splash is
            // gone by the time ShowSplashDlg returns.
            Sighting sighting;
            sighting.message = message;
            if (ASplashDlg* splash = FindSplash())
            {
                sighting.splashOpen = splash->IsShown();
                sighting.rect = splash->GetScreenRect();
                sighting.text = splash->GetText();
                sighting.image = ZymUITest::CaptureWindow(*splash);
            }
            sightings.push_back(sighting);
        });
    ASplashDlgLoader::ShowSplashDlg(list.Name(), 310, L"PNG", resources.GetHandle());
    watch.Disconnect();

    EXPECT_EQ(FindSplash(), nullptr) << "the splash has closed";
    // An ASSERT, since the loop below indexes both entries. Two sightings also mean that each
    // plug-in's hook logged once.
    ASSERT_EQ(sightings.size(), 2u);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const char* const goldens[] = {"splash_probe_a.png", "splash_probe_b.png"};
    const char* const names[] = {"Probe A", "Probe B"};
    const char* const ids[] = {"ZymUISplashProbeA", "ZymUISplashProbeB"};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(sightings[i].message, std::string(ids[i]) + " OnLoad") << "loaded in list order";
        EXPECT_TRUE(sightings[i].splashOpen);
        EXPECT_EQ(sightings[i].rect.GetSize(), wxSize(579, 359)) << "the picture's size";
        // Centred on the first display, with integer division: on a 1920 by 1080 screen at the
        // origin this gives x = 1341 / 2 = 670 and y = 721 / 2 = 360. The origin is added because
        // a display need not start at 0, 0.
        EXPECT_EQ(sightings[i].rect.GetPosition(),
                  wxPoint(screen.x + (screen.width - 579) / 2, screen.y + (screen.height - 359) / 2));
        EXPECT_EQ(sightings[i].text, L"Loading " + AStringUtil::Utf82W(names[i]));
        ZymUITest::ExpectImageNear(sightings[i].image, ZymTest::GoldenPath(goldens[i]));
        // Checked after the splash has closed: the plug-ins stay loaded beyond it.
        EXPECT_TRUE(ZymCore::ADllManager::Instance().FindDll(AStringUtil::Utf82W(ids[i]))->IsLoaded());
    }
}

TEST(Splash, WithoutItsPictureShowsNothingAndRunsNothing)
{
    ZYM_REQUIRE_WX();
    ZymCore::AuDllObject resources(L"ZymCoreRes.dll");
    ASSERT_TRUE(resources.LoadLibraryW());
    ZymCore::AuDllObject other(L"ZymUICoreTestRes.dll");
    ASSERT_TRUE(other.LoadLibraryW());
    // Counts modal runs for the whole test, so the last check covers the four cases and the list
    // overload together.
    auto service = std::make_shared<ZymUITest::ScriptedModalService>();
    const ScopedModalService modal(service);

    struct Case
    {
        const char* what;
        void* module;
        unsigned int id;
        const wchar_t* type;
    };
    // Each case changes one argument of the call that works, which is picture 310 of type PNG from
    // the first library, so each failure has a single cause.
    const Case cases[] = {
        {"no such id", resources.GetHandle(), 311, L"PNG"},
        {"a library without the picture", other.GetHandle(), 310, L"PNG"},
        {"no library", nullptr, 310, L"PNG"},
        {"another resource type", resources.GetHandle(), 310, L"BMP"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new loader for each case keeps one case's run count and dialog pointer from affecting
        // the next.
        CountingLoader loader;
        ASplashDlgLoader::ShowSplashDlg(&loader, c.id, c.type, c.module);
        EXPECT_EQ(loader.runs, 0);
        EXPECT_EQ(loader.m_pDlg, nullptr);
    }
    // The list overload reads its list but loads none of it.
    const ProgramFolderList list(TwoProbes);
    // The first test shows that a load hook logs a message, so an empty capture here means that no
    // hook ran.
    ZymTest::LogCapture events;
    ASplashDlgLoader::ShowSplashDlg(list.Name(), 310, L"PNG", other.GetHandle());
    EXPECT_TRUE(events.Messages().empty());
    EXPECT_EQ(service->shown, 0);
}
