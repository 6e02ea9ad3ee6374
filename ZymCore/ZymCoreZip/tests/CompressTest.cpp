// Compression round trips and the failures a damaged block must report.
#include <ZymCoreZip/ACompress.h>

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

using ZymCore::ACompress;

namespace
{

// Checks compression round trips, failure results and the empty text, using this helper to turn
// strings into byte vectors. Output buffers and counts start with nonzero filler, so a zero found
// afterwards must have been written by Uncompress.
std::vector<char> Bytes(const std::string& s)
{
    return std::vector<char>(s.begin(), s.end());
}

} // namespace

TEST(Compress, RoundTripsIntoACallerSizedBufferAndIsPlainZlib)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "<Item key=\"" + std::to_string(i) + "\"/>";
    std::vector<char> packed;
    ASSERT_TRUE(ACompress::Compress(Bytes(text), packed));
    // The text is 34890 bytes: 2000 items of 14 fixed characters plus 6890 digits. The packed form
    // must therefore stay below 8722.
    EXPECT_LT(packed.size(), text.size() / 4);

    // The extra byte lies past the text, so it shows whether the tail is cleared.
    std::vector<char> out(text.size() + 1, 'x');
    size_t produced = 0;
    ASSERT_TRUE(ACompress::Uncompress(packed, out, &produced));
    EXPECT_EQ(produced, text.size());
    EXPECT_EQ(out.size(), text.size() + 1);
    EXPECT_EQ(std::string(out.data(), produced), text);
    EXPECT_EQ(out.back(), '\0');

    // Any zlib reader inflates what we write.
    std::vector<Bytef> plain(text.size());
    // On entry this is the room available; uncompress replaces it with the length written.
    uLongf plainSize = plain.size();
    ASSERT_EQ(
        uncompress(plain.data(), &plainSize, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
        Z_OK);
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + plainSize), text);
}

TEST(Compress, DamagedTruncatedOrOversizedDataFails)
{
    const std::string text(5000, 'a');
    std::vector<char> packed;
    ASSERT_TRUE(ACompress::Compress(Bytes(text), packed));

    struct Case
    {
        const char* name;
        std::vector<char> input;
        size_t room;
    };
    std::vector<char> truncated(packed.begin(), packed.begin() + packed.size() / 2);
    std::vector<char> flipped = packed;
    // XOR with a nonzero value always changes the byte, so the input surely differs from the valid
    // stream.
    flipped[flipped.size() / 2] ^= 0x5A;
    // Each case pairs an input with the output room. With too little room, a valid stream for 5000
    // bytes meets a 2500-byte buffer, and the empty input fails before zlib is called.
    const Case cases[] = {
        {"truncated", truncated, text.size() + 1},
        {"bit flipped", flipped, text.size() + 1},
        {"too little room", packed, text.size() / 2},
        {"not zlib", Bytes("plain text, not compressed"), 100},
        {"empty", {}, 10},
    };
    for (const Case& c : cases)
    {
        std::vector<char> out(c.room, 'x');
        size_t produced = 7;
        EXPECT_FALSE(ACompress::Uncompress(c.input, out, &produced)) << c.name;
        EXPECT_EQ(produced, 0u) << c.name;
        // The whole buffer must be zero, including any part inflate filled before failing.
        EXPECT_EQ(out, std::vector<char>(c.room, '\0')) << c.name;
    }
}

TEST(Compress, EmptyTextRoundTrips)
{
    std::vector<char> packed;
    ASSERT_TRUE(ACompress::Compress({}, packed));
    // One byte of room, because Uncompress refuses an empty output vector. Success with a count of
    // 0 is what sets an empty text apart from a failure.
    std::vector<char> out(1, 'x');
    size_t produced = 9;
    EXPECT_TRUE(ACompress::Uncompress(packed, out, &produced));
    EXPECT_EQ(produced, 0u);
}
