// Conversions between wide text and UTF-8, Big5 and GBK.
#include <ZymCoreStr/AStringUtil.h>

#include <gtest/gtest.h>

using ZymCore::AStringUtil;

namespace
{

// Drives the conversions through a table of matching wide and narrow texts, checked in both
// directions, and then through input that cannot be converted. Each table row carries its own pair
// of functions, so one test body serves UTF-8, the ANSI names, Big5 and GBK. The later tests have
// no round trip, because a substitute does not lead back to the original character.
struct CodePageCase
{
    const char* name;
    std::string (*toNarrow)(const std::wstring&);
    std::wstring (*toWide)(const std::string&);
    std::wstring wide;
    std::string narrow;
};

class CodePageRoundTrip : public ::testing::TestWithParam<CodePageCase>
{
};

TEST_P(CodePageRoundTrip, ConvertsBothWays)
{
    const CodePageCase& c = GetParam();
    // The two directions are checked against fixed bytes, not against each other, so matching
    // mistakes in both cannot cancel out.
    EXPECT_EQ(c.toNarrow(c.wide), c.narrow);
    EXPECT_EQ(c.toWide(c.narrow), c.wide);
}

// The length is given because a string built from the literal alone would stop at the zero and
// hold just "a".
const std::wstring kNulInside(L"a\0b", 3);

// Some narrow literals are split because a hex escape takes every hex digit after it: "\x9F"
// directly followed by 'e' would be read as one longer escape. The first field of each row becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    KnownBytes, CodePageRoundTrip,
    ::testing::Values(CodePageCase{"Utf8Empty", AStringUtil::W2Utf8, AStringUtil::Utf82W, L"", ""},
                      CodePageCase{"AnsiEmpty", AStringUtil::w2a, AStringUtil::a2w, L"", ""},
                      CodePageCase{"Big5Empty", AStringUtil::W2Big5, AStringUtil::Big52W, L"", ""},
                      CodePageCase{"GbkEmpty", AStringUtil::W2Gbk, AStringUtil::Gbk2W, L"", ""},
                      CodePageCase{"Utf8EmbeddedNul", AStringUtil::W2Utf8, AStringUtil::Utf82W, kNulInside,
                                   std::string("a\0b", 3)},
                      CodePageCase{"GbkEmbeddedNul", AStringUtil::W2Gbk, AStringUtil::Gbk2W, kNulInside,
                                   std::string("a\0b", 3)},
                      CodePageCase{"Utf8NonBmp", AStringUtil::W2Utf8, AStringUtil::Utf82W, L"\U0001F600",
                                   "\xF0\x9F\x98\x80"},
                      CodePageCase{"AnsiIsUtf8", AStringUtil::w2a, AStringUtil::a2w,
                                   L"Gr\u00FC\u00DFe \u4E2D",
                                   "Gr\xC3\xBC\xC3\x9F"
                                   "e \xE4\xB8\xAD"},
                      CodePageCase{"GbkChinese", AStringUtil::W2Gbk, AStringUtil::Gbk2W, L"\u4E2D\u6587ab",
                                   "\xD6\xD0\xCE\xC4"
                                   "ab"},
                      CodePageCase{"Big5Chinese", AStringUtil::W2Big5, AStringUtil::Big52W, L"\u4E2D\u6587ab",
                                   "\xA4\xA4\xA4\xE5"
                                   "ab"}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

TEST(StringUtil, UnrepresentableCharacterBecomesDefaultCharacter)
{
    // One '?' per character the code page lacks, and nothing after it is lost.
    EXPECT_EQ(AStringUtil::W2Gbk(L"a\U0001F600b\u4E2D"), "a?b\xD6\xD0");
    // Two characters in a row give two marks, which shows that a run is not merged and that the
    // conversion goes on to the 'x'.
    EXPECT_EQ(AStringUtil::W2Big5(L"\U0001F600\U0001F600x"), "??x");
}

// The cut-short E4 B8 is one broken sequence and gives one U+FFFD for its two bytes. The code
// pages use '?' when widening too, so the GBK case expects that and not U+FFFD.
TEST(StringUtil, MalformedNarrowInputIsReplacedNotTruncated)
{
    // A lone continuation byte and a cut-short sequence in UTF-8.
    EXPECT_EQ(AStringUtil::Utf82W("a\x80"
                                  "b\xE4\xB8"),
              L"a\uFFFDb\uFFFD");
    // A lead byte of GBK with no trail byte at the end.
    EXPECT_EQ(AStringUtil::Gbk2W("ab\xD6"), L"ab?");
    // Surrogate code points and values past U+10FFFF are not characters.
    EXPECT_EQ(AStringUtil::W2Utf8(std::wstring(1, wchar_t(0xD800)) + L"x"), "\xEF\xBF\xBDx");
}

TEST(StringUtil, OverlongAndSurrogateUtf8IsRejected)
{
    // C0 can never begin a character and AF is then a continuation byte with no lead, so each is
    // replaced on its own.
    EXPECT_EQ(AStringUtil::Utf82W("\xC0\xAF"), L"\uFFFD\uFFFD");
    // After ED the next byte may be at most 9F, so A0 ends the sequence at once. A0 and 80 are
    // then stray bytes, making three replacements in all.
    EXPECT_EQ(AStringUtil::Utf82W("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");
}

} // namespace
