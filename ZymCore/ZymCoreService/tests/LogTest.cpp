// The log file: its name, its lines, Assert, and one log per process across libraries.
#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymTestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <locale>
#include <set>

using namespace ZymCore;

// Checks the log through files on disk: each test writes lines, reads the file back while the log
// is still open, and compares bytes. The fixture tests build a log with Make and delete its file
// in TearDown, while the singleton tests share the process-wide instance and so search for their
// lines instead of comparing the whole file. The peer functions declared here, and their twins
// looked up in a plug-in, report from other libraries into that same instance.
extern "C" void PeerReport(const wchar_t* logMessage, const char* assertMessage);
extern "C" void PeerLogAddress(const void** address);

namespace
{

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string Contents(const std::wstring& path)
{
    std::ifstream in(AStringUtil::W2Utf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test makes its own log so it sees only its own lines.
class LogFile : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The name is copied before the reset, because the log that holds it is gone by the time
        // the file is removed.
        const std::wstring name = m_Log ? m_Log->GetFileName() : std::wstring();
        m_Log.reset();
        if (!name.empty())
            std::remove(AStringUtil::W2Utf8(name).c_str());
    }
    ALog& Make()
    {
        m_Log = std::make_unique<ALog>();
        return *m_Log;
    }
    std::unique_ptr<ALog> m_Log;
};

} // namespace

TEST_F(LogFile, NameIsTempFolderProductWordTickAndUnique)
{
    ALog& log = Make();
    const std::wstring temp = AFileUtil::tempDirectory();
    const std::wstring& name = log.GetFileName();
    ASSERT_EQ(name.compare(0, temp.size(), temp), 0);
    const std::wstring leaf = name.substr(temp.size());
    EXPECT_EQ(leaf.compare(0, 7, L"Zymora."), 0);
    EXPECT_EQ(leaf.substr(leaf.size() - 4), L".log");
    EXPECT_NE(leaf.substr(7, leaf.size() - 11).find_first_not_of(L"0123456789"), 0u);
    // The 11 characters taken off are "Zymora." (7) and ".log" (4): "Zymora.12345.log" has 16,
    // which leaves the 5 of "12345".
    EXPECT_EQ(leaf.substr(7, leaf.size() - 11).find_first_not_of(L"0123456789"), std::wstring::npos);

    // Made while the first log is still alive, so the two names must differ even when created in
    // quick succession. TearDown knows only m_Log, so this file is removed here.
    ALog second;
    EXPECT_NE(second.GetFileName(), name);
    std::remove(AStringUtil::W2Utf8(second.GetFileName()).c_str());
}

TEST_F(LogFile, EventsOutputAndStreamLinesArriveInOrder)
{
    // The events and Assert below name no log, yet their lines are expected in this one, so it
    // must exist before they are raised.
    ALog& log = Make();
    ALogEvent(LOG_ERROR, L"A").Raise();
    ALogEvent(LOG_CRITICAL, L"B").Raise();
    log.Output(std::wstring());
    log.Output(std::string("narrow"));
    EXPECT_TRUE(AcAssert::Assert(true, "never written", __FILE__, __LINE__));
    EXPECT_FALSE(AcAssert::Assert(false, L"x", __FILE__, __LINE__));
    // The empty Output gives the blank line after B, and the passing Assert leaves no trace.
    EXPECT_EQ(Contents(log.GetFileName()), "A\nB\n\nnarrow\nx\n");
}

TEST_F(LogFile, NonAsciiTextNeverStopsLaterLinesWhateverTheLocale)
{
    const std::locale saved = std::locale::global(std::locale::classic());
    ALog& log = Make();
    ALogEvent(LOG_ERROR, L"Gr\u00FC\u00DFe \u4E2D\U0001F600").Raise();
    // A lone surrogate is not a character; it is expected as U+FFFD, the bytes EF BF BD, with the
    // following lines intact.
    ALogEvent(LOG_ERROR, std::wstring(1, wchar_t(0xDC00))).Raise();
    AcAssert::Assert(false, std::string("\xE4\xB8\xAD narrow"), __FILE__, __LINE__);
    log.Output(L"after");
    std::locale::global(saved);
    // The literal is split before "e" because a hex escape takes in every hex digit that follows,
    // and "\x9Fe" would be read as one number.
    EXPECT_EQ(Contents(log.GetFileName()),
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE4\xB8\xAD\xF0\x9F\x98\x80\n\xEF\xBF\xBD\n\xE4\xB8\xAD narrow\nafter\n");
}

// A log whose folder cannot be written (here: a "folder" that is a plain file) drops every line.
TEST_F(LogFile, UnwritableFolderDropsTextAndNeverThrows)
{
    ZymTest::TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    std::ofstream(folder.File("plain")) << "not a folder";
    const char* saved = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards that pointer
    // only tells whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    ::setenv("TMPDIR", folder.File("plain").c_str(), 1);
    EXPECT_NO_THROW({
        ALog& log = Make();
        ALogEvent(LOG_ERROR, L"dropped").Raise();
        log.Output(L"dropped too");
        log.Output(std::string("narrow"));
        log.GetStream() << L"stream " << 7;
        log.Output(std::wstring());
    });
    if (saved)
        ::setenv("TMPDIR", savedValue.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(m_Log->GetFileName().rfind(AStringUtil::Utf82W(folder.File("plain") + "/Zymora."), 0), 0u);
    EXPECT_FALSE(AFileUtil::isFileExist(m_Log->GetFileName()));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"plain"});
}

TEST(LogSingleton, StreamLineEndsWithEndl)
{
    ALog& log = ALog::Instance();
    log.GetStream() << L"pixel format " << 42;
    ALog::endl();
    const std::string text = Contents(log.GetFileName());
    EXPECT_NE(text.find("pixel format 42\n"), std::string::npos);
}

TEST(LogSingleton, OtherLibrariesAndPluginsReachTheHostLog)
{
    ALog& log = ALog::Instance();
    const void* peerLog = nullptr;
    PeerLogAddress(&peerLog);
    EXPECT_EQ(peerLog, &log);
    PeerReport(L"peer log event", "peer assertion");

    const std::string plugin =
        AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/libZymServiceTestPlugin.so";
    // RTLD_LOCAL keeps the plug-in's symbols out of later lookups, and RTLD_NOW makes an
    // unresolved symbol fail here rather than at the first call.
    void* handle = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    auto report = reinterpret_cast<void (*)(const wchar_t*, const char*)>(::dlsym(handle, "PluginReport"));
    auto address = reinterpret_cast<void (*)(const void**)>(::dlsym(handle, "PluginLogAddress"));
    ASSERT_TRUE(report && address);
    const void* pluginLog = nullptr;
    address(&pluginLog);
    EXPECT_EQ(pluginLog, &log);
    report(L"plugin log event", "plugin assertion");

    const std::string text = Contents(log.GetFileName());
    // One search for all four lines also proves their order and that nothing came between them.
    EXPECT_NE(text.find("peer log event\npeer assertion\nplugin log event\nplugin assertion\n"),
              std::string::npos)
        << text;
}
