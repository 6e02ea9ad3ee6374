// Binary files and archives: byte layout and safe replacement on save.
#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AFileArchiveStream.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AMemFile.h>
#include <ZymCoreStr/AStringUtil.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZymCore;

namespace
{

// Checks the archive's byte layout in memory, and AFile's opening, saving and abandoning on real
// files. The tests on real files share a fixture that gives each its own path in the temporary
// folder and removes it afterwards. Saved contents are read back through this plain stream reader
// where the check should not depend on AFile.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep runs going on at the same time from sharing a
        // file.
        m_Path = AStringUtil::W2Utf8(AFileUtil::tempDirectory()) + "zym-archive-" +
                 std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // The result is ignored, since a test may have left no file behind.
    void TearDown() override { std::remove(m_Path.c_str()); }
    std::wstring WidePath() const { return AStringUtil::Utf82W(m_Path); }

    std::string m_Path;
};

} // namespace

TEST(FileArchive, IntegersAreLittleEndianAndBytesFollowThem)
{
    AMemFile file;
    {
        AFileArchive ar(&file, AFileArchive::store);
        ar << int32_t(0x01020304) << int32_t(-2);
        // The stream holds nothing but the archive's pointer, so even a temporary one continues
        // right after the two integers.
        AFileArchiveStream(&ar).Write("xyz", 3);
    }
    const std::vector<char> expected = {4,          3,          2,   1,   char(0xFE), char(0xFF),
                                        char(0xFF), char(0xFF), 'x', 'y', 'z'};
    EXPECT_EQ(file.GetBytes(), expected);

    // The memory file has one position for both directions; without this the load would start at
    // the end and throw on the first integer.
    file.SeekToBegin();
    AFileArchive ar(&file, AFileArchive::load);
    int32_t a = 0, b = 0;
    ar >> a >> b;
    char text[8] = {};
    // Eight bytes are asked for and three remain. The zeros already in text end the string for the
    // comparison below.
    EXPECT_EQ(AFileArchiveStream(&ar).Read(text, sizeof(text)), 3u);
    EXPECT_EQ(a, 0x01020304);
    EXPECT_EQ(b, -2);
    EXPECT_STREQ(text, "xyz");
}

TEST_F(TempFile, WrittenFileReadsBackAndReportsItsLength)
{
    {
        AFile file;
        ASSERT_TRUE(file.Open(WidePath(), AFile::modeCreate | AFile::modeWrite));
        AFileArchive ar(&file, AFileArchive::store);
        ar << int32_t(7);
        ar.Write("hello", 5);
        // Commits the file. Without it the destructor would delete the temporary and the open
        // below would fail.
        file.Close();
    }
    AFile file;
    ASSERT_TRUE(file.Open(WidePath(), AFile::modeRead));
    // Four bytes for the integer and five for "hello".
    EXPECT_EQ(file.GetLength(), 9u);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 9u);
    EXPECT_EQ(std::string(buffer + 4, 5), "hello");
}

TEST_F(TempFile, AnAbandonedWriteLeavesThePreviousFile)
{
    {
        // The unnamed stream is destroyed at the end of the statement, so the text is flushed
        // before AFile opens the path.
        std::ofstream(m_Path, std::ios::binary) << "previous";
    }
    try
    {
        AFile file;
        ASSERT_TRUE(file.Open(WidePath(), AFile::modeCreate | AFile::modeWrite));
        file.Write("partial", 7);
        // Unwinding destroys the AFile before the handler runs, and its destructor drops the
        // unfinished temporary.
        throw std::runtime_error("writer failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(ReadAll(m_Path), "previous");
}

TEST(FileArchive, UnopenedFileThrowsOnUseAndMissingFileDoesNotOpen)
{
    AFile file;
    EXPECT_FALSE(file.Open(L"/no/such/folder/file.bin", AFile::modeRead));
    // Opening for writing fails here already, because the temporary has to be created in the
    // missing folder.
    EXPECT_FALSE(file.Open(L"/no/such/folder/file.bin", AFile::modeCreate | AFile::modeWrite));
    char c;
    EXPECT_THROW(file.Read(&c, 1), AFileException);
    EXPECT_THROW(file.Write(&c, 1), AFileException);
    EXPECT_THROW(file.GetLength(), AFileException);
    // The system lets a folder be opened for reading, so it is the regular-file test in Open that
    // refuses it.
    EXPECT_FALSE(file.Open(AFileUtil::tempDirectory(), AFile::modeRead));
}

// Opening for reading never waits: a FIFO without a writer is refused at once.
TEST_F(TempFile, FifoDoesNotOpenForReadingAndNeverBlocks)
{
    ASSERT_EQ(::mkfifo(m_Path.c_str(), 0600), 0);
    // The open runs in another thread so that a blocked one shows up as a timeout instead of
    // hanging the test here.
    auto opened = std::async(std::launch::async,
                             [this]
                             {
                                 AFile file;
                                 return file.Open(WidePath(), AFile::modeRead);
                             });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    {
        ADD_FAILURE() << "opening a FIFO blocked";
        // A writer releases the blocked open, so the test can end.
        const int writer = ::open(m_Path.c_str(), O_WRONLY);
        opened.wait();
        ::close(writer);
    }
    EXPECT_FALSE(opened.get());
}

TEST_F(TempFile, NewFileFollowsTheUmaskAndReplacedFileKeepsItsPermissions)
{
    // A new file should then get 0666 & ~027 = 0640. The old mask is put back at the end, since it
    // belongs to the whole process.
    const mode_t saved = ::umask(027);
    auto write = [this](const char* text)
    {
        AFile file;
        // A failed assertion leaves only this lambda; the test itself goes on to its next check.
        ASSERT_TRUE(file.Open(WidePath(), AFile::modeCreate | AFile::modeWrite));
        file.Write(text, 3);
        file.Close();
    };
    auto modeOf = [this]
    {
        struct stat st = {};
        ::stat(m_Path.c_str(), &st);
        // Drops the file-type bits, leaving the permissions to compare.
        return st.st_mode & 07777;
    };
    write("one");
    EXPECT_EQ(modeOf(), 0640u);
    // umask returns the mask it replaces, so this shows that saving did not change it.
    EXPECT_EQ(::umask(027), 027u);
    ::chmod(m_Path.c_str(), 0604);
    // The mask would turn a new file's mode into 0640, so finding 0604 afterwards proves that the
    // mode was copied from the replaced file.
    write("two");
    EXPECT_EQ(modeOf(), 0604u);
    EXPECT_EQ(ReadAll(m_Path), "two");
    ::umask(saved);
}
