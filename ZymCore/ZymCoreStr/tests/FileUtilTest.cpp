// Folder queries and the existence test.
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

using ZymCore::AFileUtil;

// Checks the folder queries against the environment and the running program, and the existence
// test against known paths. The program folder is asked for twice, once directly and once through
// a library loaded from another folder, and both answers must agree. These tests rely on the build
// placing the libraries where the paths below expect them.
TEST(FileUtil, TempDirectoryEndsWithSeparatorAndFollowsTmpdir)
{
    const char* old = std::getenv("TMPDIR");
    // Copied because setenv and unsetenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(AFileUtil::tempDirectory(), L"/var/tmp/");
    ::setenv("TMPDIR", "/var/tmp/", 1);
    EXPECT_EQ(AFileUtil::tempDirectory(), L"/var/tmp/");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(AFileUtil::tempDirectory(), L"/tmp/");
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
}

TEST(FileUtil, ModuleDirectoryIsTheFolderOfTheRunningProgram)
{
    const std::wstring dir = AFileUtil::moduleDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), L'/');
    // Ties the folder to real contents: the test program must bear this name and have the shared
    // library beside it.
    EXPECT_TRUE(AFileUtil::isFileExist(dir + L"/ZymCoreStrTests"));
    EXPECT_TRUE(AFileUtil::isFileExist(dir + L"/libZymCoreStr.so"));
}

// A library in another folder still gets the folder of the program that loaded it.
TEST(FileUtil, ModuleDirectoryFromALibraryElsewhereIsTheProgramFolder)
{
    std::vector<char> exe(PATH_MAX + 1, '\0');
    // One byte of the zeroed buffer is held back, so the path stays terminated although readlink
    // adds no zero.
    ASSERT_GT(::readlink("/proc/self/exe", exe.data(), exe.size() - 1), 0);
    const std::string programFolder = std::filesystem::path(exe.data()).parent_path().string();
    const std::string module = programFolder + "/elsewhere/libZymStrElsewhere.so";
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    // The lookup by plain name works because the module exports the function with C linkage.
    auto ask = reinterpret_cast<void (*)(std::wstring*)>(::dlsym(handle, "ElsewhereModuleDirectory"));
    ASSERT_NE(ask, nullptr);
    std::wstring seen;
    ask(&seen);
    // Compared with a path worked out without AFileUtil, so an error common to both of its answers
    // would still be found.
    EXPECT_EQ(ZymCore::AStringUtil::W2Utf8(seen), programFolder);
    EXPECT_EQ(seen, AFileUtil::moduleDirectory());
    ::dlclose(handle);
}

TEST(FileUtil, ExistenceCountsFilesAndFolders)
{
    EXPECT_TRUE(AFileUtil::isFileExist(L"/"));
    EXPECT_TRUE(AFileUtil::isFileExist(AFileUtil::tempDirectory()));
    EXPECT_FALSE(AFileUtil::isFileExist(L"/no/such/path/here"));
    // An empty path names nothing, and isFileExist answers without asking the system.
    EXPECT_FALSE(AFileUtil::isFileExist(L""));
    EXPECT_FALSE(AFileUtil::currentDirectory().empty());
}
