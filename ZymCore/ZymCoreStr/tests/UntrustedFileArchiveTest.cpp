// Archives read from outside: a read past the bytes there throws with its cause.
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AFileArchiveException.h>
#include <ZymCoreStr/AMemFile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace ZymCore;

// Puts a loading and a storing archive on one two-byte memory file and checks the cause number of
// each failing call. The lambda turns the outcome into an int, with -1 for a call that does not
// throw.
TEST(UntrustedFileArchive, WrongDirectionAndShortReadThrowWithTheirCause)
{
    AMemFile file(std::vector<char>{1, 0});
    AFileArchive loading(&file, AFileArchive::load);
    AFileArchive storing(&file, AFileArchive::store);
    int32_t value = 0;

    auto causeOf = [](auto&& action)
    {
        try
        {
            action();
        }
        catch (const AFileArchiveException& e)
        {
            return static_cast<int>(e.GetCause());
        }
        return -1;
    };
    EXPECT_EQ(causeOf([&] { loading << int32_t(1); }), 2);
    EXPECT_EQ(causeOf([&] { storing >> value; }), 4);
    EXPECT_EQ(causeOf([&] { loading.Write("a", 1); }), 2);
    // The direction is right here, but an int32_t takes four bytes and the file holds two.
    EXPECT_EQ(causeOf([&] { loading >> value; }), 3);
}
