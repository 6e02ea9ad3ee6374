// Folder queries and the existence test.
#include <ZymCoreStr/AFileUtil.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using ZymCore::AFileUtil;

TEST(FileUtil, TempDirectoryEndsWithSeparatorAndFollowsTmpdir)
{
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(AFileUtil::tempDirectory(), L"/var/tmp/");
    ::setenv("TMPDIR", "/var/tmp/", 1);
    EXPECT_EQ(AFileUtil::tempDirectory(), L"/var/tmp/");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(AFileUtil::tempDirectory(), L"/tmp/");
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
}

TEST(FileUtil, ModuleDirectoryIsTheFolderOfTheRunningProgram)
{
    const std::wstring dir = AFileUtil::moduleDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), L'/');
    EXPECT_TRUE(AFileUtil::isFileExist(dir + L"/ZymCoreStrTests"));
    EXPECT_TRUE(AFileUtil::isFileExist(dir + L"/libZymCoreStr.so"));
}

TEST(FileUtil, ExistenceCountsFilesAndFolders)
{
    EXPECT_TRUE(AFileUtil::isFileExist(L"/"));
    EXPECT_TRUE(AFileUtil::isFileExist(AFileUtil::tempDirectory()));
    EXPECT_FALSE(AFileUtil::isFileExist(L"/no/such/path/here"));
    EXPECT_FALSE(AFileUtil::isFileExist(L""));
    EXPECT_FALSE(AFileUtil::currentDirectory().empty());
}
