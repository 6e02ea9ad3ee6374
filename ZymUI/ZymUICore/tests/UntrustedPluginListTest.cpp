// The plug-in list reader fed lists of every shape from a fake program folder, and the plug-in load.
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymUICore/ASplashDlgLoader.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using ZymCore::APluginRecord;
using ZymCore::ASplashDlgLoader;
using ZymCore::AStringUtil;

namespace
{

// A folder inside the program folder, so that names in a list resolve into it as a plug-in's would:
// "<Folder>/A.dll" is <program folder>/<Folder>/libA.so. Removed with its content.
class FakeProgramFolder
{
public:
    FakeProgramFolder()
    {
        // The process id keeps test programs that run at the same time apart, and the counter
        // keeps apart the folders made within one process.
        static int counter = 0;
        m_Name = "plugin-list-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        m_Path = AStringUtil::W2Utf8(ZymCore::AFileUtil::moduleDirectory()) + "/" + m_Name;
        std::filesystem::create_directories(m_Path);
    }
    ~FakeProgramFolder()
    {
        // The error_code overload reports a failed removal through its argument, so a leftover
        // file does not make the destructor throw. A symbolic link in the folder is removed
        // itself; its target stays.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    const std::string& Name() const { return m_Name; }
    std::string Path(const std::string& leaf) const { return m_Path + "/" + leaf; }
    void Write(const std::string& leaf, const std::string& bytes) const
    {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the reader opens it. An existing file is truncated, which lets the cases reuse
        // one list.ini.
        std::ofstream(Path(leaf), std::ios::binary) << bytes;
    }
    // '$' in the text stands for the folder's name.
    std::string Expand(std::string text) const
    {
        // The search resumes at the start of the name just inserted. That name holds no '$', so
        // the loop moves on to the next one and ends.
        for (std::string::size_type at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, m_Name);
        return text;
    }

private:
    std::string m_Name;
    std::string m_Path;
};

// What the log file gained since the mark, one entry a line.
class LogTail
{
public:
    // The mark is the log's size at construction, so a LogTail has to be created before the call
    // whose lines it is to show.
    LogTail() : m_Start(Size()) {}
    std::vector<std::string> Lines() const
    {
        std::ifstream stream(FileName(), std::ios::binary);
        stream.seekg(static_cast<std::streamoff>(m_Start));
        std::vector<std::string> lines;
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

private:
    static std::string FileName() { return AStringUtil::W2Utf8(ZymCore::ALog::Instance().GetFileName()); }
    static std::uintmax_t Size()
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(FileName(), error);
        // A log file that does not exist yet counts as empty, and Lines() then returns it from its
        // first byte.
        return error ? 0 : size;
    }
    std::uintmax_t m_Start;
};

struct Record
{
    std::string id, file, name;
};

// The comparison is made in UTF-8, so that the expected values can be spelled byte by byte, as the
// BOM and U+FFFD cases need.
std::vector<Record> Narrow(const std::list<APluginRecord>& records)
{
    std::vector<Record> narrow;
    for (const APluginRecord& record : records)
        narrow.push_back({AStringUtil::W2Utf8(record.m_Id), AStringUtil::W2Utf8(record.m_File),
                          AStringUtil::W2Utf8(record.m_Name)});
    return narrow;
}

struct ListCase
{
    const char* what;
    std::string list; // '$' is the fake program folder's name
    std::vector<Record> expected;
};

// Libraries of the fake program folder: libA.so and libB.so, a folder libDir.so, and C.dll, a file
// under the Windows name that is not what the plug-in manager would load.
void MakeLibraries(const FakeProgramFolder& folder)
{
    // Empty files are enough because reading a list takes a library by its place and kind without
    // loading it; the "plain" case expects records for exactly these files.
    folder.Write("libA.so", "");
    folder.Write("libB.so", "");
    folder.Write("C.dll", "");
    std::filesystem::create_directories(folder.Path("libDir.so"));
}

} // namespace

TEST(UntrustedPluginList, RecordsTakenFromEveryShapeOfList)
{
    // A record is three non-blank lines: id, file, name. A refused record uses up its three lines,
    // so the next one stays in step: with "X" as the first name, "idb" still starts the second
    // record. In the byte strings a \x escape runs on over any hex digits that follow, so the text
    // after one must start with another character, as "ida" and "pha" do.
    const std::vector<ListCase> cases = {
        {"plain",
         "ida\n$/A.dll\nAlpha\nidb\n$/B.dll\nBeta\n",
         {{"ida", "$/A.dll", "Alpha"}, {"idb", "$/B.dll", "Beta"}}},
        {"blank lines anywhere",
         "\n\nida\n\n$/A.dll\n\n\nAlpha\n\nidb\n$/B.dll\nBeta\n\n\n",
         {{"ida", "$/A.dll", "Alpha"}, {"idb", "$/B.dll", "Beta"}}},
        {"1-character name dropped", "ida\n$/A.dll\nX\nidb\n$/B.dll\nBe\n", {{"idb", "$/B.dll", "Be"}}},
        {"missing library dropped, last line unterminated",
         "ida\n$/Missing.dll\nAlpha\nidb\n$/B.dll\nBeta",
         {{"idb", "$/B.dll", "Beta"}}},
        {"a folder is no library", "idd\n$/Dir.dll\nDir\n", {}},
        {"the Windows-named file is not what loads", "idc\n$/C.dll\nCee\n", {}},
        {"truncated last record", "ida\n$/A.dll\nAlpha\nidb\n$/B.dll\n\n", {{"ida", "$/A.dll", "Alpha"}}},
        {"'[' and ';' are fields", "[Plugins]\n$/A.dll\n;name\n", {{"[Plugins]", "$/A.dll", ";name"}}},
        {"BOM kept in the first id",
         "\xEF\xBB\xBFida\n$/A.dll\nAlpha\n",
         {{"\xEF\xBB\xBFida", "$/A.dll", "Alpha"}}},
        {"CRLF line ends", "ida\r\n$/A.dll\r\n\r\nAlpha\r\n", {{"ida", "$/A.dll", "Alpha"}}},
        {"a CR inside a line stays", "ida\n$/A.dll\nAl\rpha\n", {{"ida", "$/A.dll", "Al\rpha"}}},
        {"blanks and tabs kept", " ida\t\n$/A.dll\n Alpha \n", {{" ida\t", "$/A.dll", " Alpha "}}},
        {"invalid UTF-8 becomes U+FFFD",
         "ida\n$/A.dll\nAl\xFFpha\n",
         {{"ida", "$/A.dll", "Al\xEF\xBF\xBDpha"}}},
        {"empty", "", {}},
        {"only line ends", "\r\n\n\r\n", {}},
    };
    FakeProgramFolder folder;
    MakeLibraries(folder);
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        folder.Write("list.ini", folder.Expand(c.list));
        const std::vector<Record> records =
            Narrow(ASplashDlgLoader::ReadPluginList(AStringUtil::Utf82W(folder.Name() + "/list.ini")));
        // ASSERT rather than EXPECT, because the loop below indexes both vectors by the size of
        // the first. A failure here ends the test, later cases included.
        ASSERT_EQ(records.size(), c.expected.size());
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_EQ(records[i].id, c.expected[i].id);
            // The record keeps the path as the list spells it, "A.dll" and not the "libA.so" it
            // resolves to.
            EXPECT_EQ(records[i].file, folder.Expand(c.expected[i].file));
            EXPECT_EQ(records[i].name, c.expected[i].name);
        }
    }
}

TEST(UntrustedPluginList, OnlyLibrariesInsideTheProgramFolderAreTaken)
{
    FakeProgramFolder folder;
    MakeLibraries(folder);
    ZymTest::TempFolder outside;
    std::ofstream(outside.File("libOut.so")) << "";
    // The link's own path lies inside the program folder and its target outside, so this case
    // passes only if the location is judged after links are followed.
    std::filesystem::create_symlink(outside.File("libOut.so"), folder.Path("libLink.so"));
    std::string up;
    // Going up from the root stays at the root, so 64 steps reach it from any folder no deeper
    // than that, and the test need not know the real depth.
    for (int i = 0; i < 64; ++i)
        up += "../";
    const std::string inside = AStringUtil::W2Utf8(ZymCore::AFileUtil::moduleDirectory()) + "/";
    struct Case
    {
        const char* what;
        std::string file; // '$' is the fake program folder's name
        bool taken;
    };
    // substr(1) drops the leading slash of the outside path, since `up` already ends in one. The
    // paths outside lead to a libOut.so that exists, so they are refused for their place and not
    // as missing.
    const Case cases[] = {
        {"absolute, outside", outside.File("libOut.so"), false},
        {"up and out through \"..\"", "$/" + up + outside.Path().substr(1) + "/Out.dll", false},
        {"up and out with '\\'", "$\\" + up + outside.Path().substr(1) + "\\Out.dll", false},
        {"a link inside to a library outside", "$/Link.dll", false},
        {"absolute, inside", inside + "$/libA.so", true},
        {"\"..\" that stays inside", "$/../$/A.dll", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string file = folder.Expand(c.file);
        folder.Write("list.ini", "id\n" + file + "\nName\n");
        // Created anew for each case, after the list is written, so that the line count below
        // covers one read.
        const LogTail tail;
        const std::vector<Record> records =
            Narrow(ASplashDlgLoader::ReadPluginList(AStringUtil::Utf82W(folder.Name() + "/list.ini")));
        ASSERT_EQ(records.size(), c.taken ? 1u : 0u);
        const std::vector<std::string> lines = tail.Lines();
        // Two parsing lines come first, the heading and the list's path; the third is the name of
        // the plug-in taken or the refusal, which quotes the path as the list spells it.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2],
                  c.taken ? "Name" : "Plug-in library outside the program folder, not loaded: " + file);
    }
}

TEST(UntrustedPluginList, LogNamesTheListAndEachTakenPlugin)
{
    FakeProgramFolder folder;
    MakeLibraries(folder);
    folder.Write("list.ini",
                 folder.Expand("ida\n$/A.dll\nAlpha\nidx\n$/Missing.dll\nGone\nidb\n$/B.dll\nBeta\n"));
    const LogTail tail;
    ZymTest::LogCapture events;
    ASplashDlgLoader::ReadPluginList(AStringUtil::Utf82W(folder.Name() + "/list.ini"));
    // "Gone" has no line: a missing library is dropped silently, unlike one outside the program
    // folder.
    EXPECT_EQ(tail.Lines(),
              (std::vector<std::string>{"Parsing config file:", folder.Path("list.ini"), "Alpha", "Beta"}));
    EXPECT_TRUE(events.Messages().empty());
}

TEST(UntrustedPluginList, MissingFolderOrOverlongListGivesNoRecords)
{
    FakeProgramFolder folder;
    MakeLibraries(folder);
    const std::string record = folder.Expand("ida\n$/A.dll\nAlpha\n");
    // A list of exactly the cap is read; one byte more is refused whole.
    std::string atCap = record;
    // The padding is line ends, which the reader skips as blank lines, so the list still holds one
    // record at the full size.
    atCap.resize(ASplashDlgLoader::MaxListBytes, '\n');
    folder.Write("cap.ini", atCap);
    folder.Write("over.ini", atCap + "\n");
    std::filesystem::create_directories(folder.Path("folder.ini"));

    const std::wstring base = AStringUtil::Utf82W(folder.Name() + "/");
    EXPECT_EQ(ASplashDlgLoader::ReadPluginList(base + L"cap.ini").size(), 1u);
    {
        ZymTest::LogCapture events;
        EXPECT_TRUE(ASplashDlgLoader::ReadPluginList(base + L"over.ini").empty());
        EXPECT_TRUE(ZymTest::LoggedExactly(
            events, {"Plug-in list larger than 1 MiB, no plug-ins loaded: " + folder.Path("over.ini")},
            ZymCore::LOG_ERROR));
    }
    // A missing list and a folder in its place are treated alike: no records and no error event,
    // unlike the oversized list above.
    for (const wchar_t* name : {L"missing.ini", L"folder.ini"})
    {
        const LogTail tail;
        ZymTest::LogCapture events;
        EXPECT_TRUE(ASplashDlgLoader::ReadPluginList(base + name).empty());
        EXPECT_EQ(tail.Lines().size(), 2u) << "only the parsing lines";
        EXPECT_TRUE(events.Messages().empty());
    }
}

// Both loads fail, yet the manager keeps a record under the id, and it is the first call's. The
// manager is shared by the whole process, so the id must be one that no other test uses.
TEST(UntrustedPluginList, LoadPluginLogsTheFileAndKeepsTheFirstRecordOfAnId)
{
    const std::wstring id = L"ZymUntrustedListPlugin";
    const LogTail tail;
    ZymTest::LogCapture events;
    EXPECT_FALSE(ASplashDlgLoader::LoadPlugin(L"NoSuchFirst.dll", id));
    EXPECT_FALSE(ASplashDlgLoader::LoadPlugin(L"NoSuchSecond.dll", id));
    const std::shared_ptr<ZymCore::ADllObject> dll = ZymCore::ADllManager::Instance().FindDll(id);
    ASSERT_TRUE(dll);
    EXPECT_EQ(dll->GetPath(), L"NoSuchFirst.dll");
    const std::vector<std::string> lines = tail.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Load Plug-in: NoSuchFirst.dll");
    // The failure message names the id and not the file, so the two calls log the same text and
    // are told apart by count alone.
    EXPECT_EQ(events.Count("Failed to load dll: ZymUntrustedListPlugin"), 2);
}
