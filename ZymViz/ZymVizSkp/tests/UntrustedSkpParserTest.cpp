// Untrusted input: files of every shape given to the reader library's file reader.
#include "SkpTestUtil.h"

#include <AApplicationSkp.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using namespace SkpReader;
using namespace ZymSkpTest;

// Whether the reader opens the file as a document.
bool Opens(const std::wstring& path)
{
    // The plug-in is loaded before the application object is asked for. When there is no
    // application or it gives no file reader, the answer is false, so the cases that expect true
    // fail instead of crashing.
    LoadPlugin();
    ISkpApplication* app = ZymCore::AApplicationSkp::Instance().GetApplication();
    if (!app)
        return false;
    ISkpFileReader* reader = nullptr;
    app->QueryInterface(IID_ISkpFileReader, reinterpret_cast<void**>(&reader));
    if (!reader)
        return false;
    ISkpDocument* document = nullptr;
    // OpenFile takes a BSTR, which the caller allocates and frees whatever the result was.
    BSTR name = SysAllocString(path.c_str());
    const int32_t result = reader->OpenFile(name, &document);
    SysFreeString(name);
    reader->Release();
    // Holds the reader to one rule for each input: a failed result leaves the document null, and a
    // success sets it. EXPECT rather than ASSERT lets the function go on to release the document.
    EXPECT_EQ(Failed(result), document == nullptr);
    if (document)
        document->Release();
    return document != nullptr;
}

std::string Repeat(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

TEST(UntrustedSkpParser, OnlyWellFormedModelsWithinTheCapsOpen)
{
    // A triangle: nine numbers make three points of three coordinates, and the block closes with
    // its own end line.
    const std::string face = "face\nloop 0 0 0 1 0 0 1 1 0\nend\n";
    const std::string group = "group " + Move(0, 0, 0) + "\n";
    struct Case
    {
        const char* name;
        std::string text;
        bool opens;
    };
    // Limits are tested from both sides where it is cheap: 32 nested groups open, 33 do not. Texts
    // with a NUL inside pass their length, such as 15, because a plain literal would be cut at the
    // NUL.
    const Case cases[] = {
        {"version line only", "ZYMSKP 1\n", true},
        {"CRLF lines and comments", "ZYMSKP 1\r\n# a note\r\n" + face, true},
        {"a definition placed inside itself",
         "ZYMSKP 1\ndefinition d\ninstance d " + Move(0, 0, 0) + "\nend\n", true},
        {"an empty texture name", "ZYMSKP 1\nmaterial m texture\n", true},
        {"empty file", "", false},
        {"another version", "ZYMSKP 2\n", false},
        {"binary bytes", std::string("\xff\xfe\xff\x0eSketchUp Model\0\0\x01", 20), false},
        {"NUL inside a line", std::string("ZYMSKP 1\nface\0\n", 15), false},
        {"unknown line", "ZYMSKP 1\nsphere 1\n", false},
        {"unclosed face", "ZYMSKP 1\nface\nloop 0 0 0 1 0 0 1 1 0\n", false},
        {"end without a block", "ZYMSKP 1\nend\n", false},
        {"loop outside a face", "ZYMSKP 1\nloop 0 0 0\n", false},
        {"face inside a face", "ZYMSKP 1\nface\nface\nend\nend\n", false},
        {"nested definition", "ZYMSKP 1\ndefinition a\ndefinition b\nend\nend\n", false},
        {"unknown definition", "ZYMSKP 1\ninstance nowhere " + Move(0, 0, 0) + "\n", false},
        {"unknown material", "ZYMSKP 1\nface front nowhere\nend\n", false},
        {"duplicate material", "ZYMSKP 1\nmaterial m\nmaterial m\n", false},
        {"short matrix", "ZYMSKP 1\ngroup 1 0 0\nend\n", false},
        {"nan in a matrix", "ZYMSKP 1\ngroup nan 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\nend\n", false},
        {"inf in a point", "ZYMSKP 1\nface\nloop inf 0 0\nend\n", false},
        {"overflowing number", "ZYMSKP 1\nface\nloop 1e999 0 0\nend\n", false},
        {"points not in threes", "ZYMSKP 1\nface\nloop 0 0\nend\n", false},
        {"colour of seven digits", "ZYMSKP 1\nmaterial m colour FF00FF0\n", false},
        {"colour with a sign", "ZYMSKP 1\nmaterial m colour -F00FF00\n", false},
        {"blocks 32 deep", "ZYMSKP 1\n" + Repeat(group, 32) + Repeat("end\n", 32), true},
        {"blocks 33 deep", "ZYMSKP 1\n" + Repeat(group, 33) + Repeat("end\n", 33), false},
        {"line past 64 KiB", "ZYMSKP 1\n# " + std::string(70000, 'x') + "\n", false},
        {"more than 100000 entities", "ZYMSKP 1\n" + Repeat("face\nend\n", 100001), false},
    };
    for (const Case& c : cases)
    {
        // A fresh folder for each case, so no model is read in place of another. The case name in
        // the message tells which row failed.
        ZymTest::TempFolder folder;
        EXPECT_EQ(Opens(WriteModel(folder, c.text)), c.opens) << c.name;
    }
}

TEST(UntrustedSkpParser, OnlyARegularFileOfBoundedSizeIsRead)
{
    ZymTest::TempFolder folder;
    // Asserted, because without the FIFO the refusal below would merely show that an absent file
    // does not open.
    ASSERT_EQ(::mkfifo(folder.File("pipe.skp").c_str(), 0600), 0);
    // A FIFO without a writer would block a plain open: it is refused at once.
    EXPECT_FALSE(Opens(folder.WFile("pipe.skp")));
    // A character device whose reads have no end, so reading until end of file would not return.
    EXPECT_FALSE(Opens(L"/dev/zero"));
    EXPECT_FALSE(Opens(folder.WFile("")));
    EXPECT_FALSE(Opens(folder.WFile("absent.skp")));
    // 9u << 20 is 9437184 characters, 9437193 bytes with the header line. The valid first line
    // keeps the version check from being the reason for the refusal.
    const std::string big = "ZYMSKP 1\n" + std::string(9u << 20, '#');
    EXPECT_FALSE(Opens(WriteModel(folder, big)));
}

} // namespace
