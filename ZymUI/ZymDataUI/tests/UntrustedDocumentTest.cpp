// Hostile component files: every bad file fails its open with one message and opens nothing.
#include "DocumentFiles.h"

#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreZip/ACompress.h>
#include <ZymDataCore/ADocument.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <sys/stat.h>

#include <functional>

namespace ZymTest
{
namespace
{

using namespace ZymCore;

// Writes the low byte first, whatever the machine's own order: 0x7FFFFFFF becomes FF FF FF 7F. The
// value is shifted as unsigned so that -1 gives four FF bytes. The four bytes from `at` on must
// already exist.
void PutInt32(std::vector<char>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

void AppendInt32(std::vector<char>& bytes, int32_t value)
{
    bytes.resize(bytes.size() + 4);
    PutInt32(bytes, bytes.size() - 4, value);
}

// Reads the second number of the file, bytes 4 to 7, from the high byte down, which undoes
// PutInt32. The caller must pass at least eight bytes. The block itself starts at 8, the two ids
// follow it, and the script comes at 16 plus the block length.
int32_t BlockLength(const std::vector<char>& bytes)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[4 + i]);
    return static_cast<int32_t>(v);
}

// The sample cut after its two ids, followed by `tail` as the script field.
std::vector<char> WithScript(const std::vector<char>& sample, std::vector<unsigned char> tail)
{
    // 16 is the two four-byte lengths before the block and the two four-byte ids after it.
    std::vector<char> bytes(sample.begin(), sample.begin() + 16 + BlockLength(sample));
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// A well-formed record of other XML, then the ids and an empty script.
std::vector<char> WrongRoot()
{
    const std::string text = "<Other version=\"3.0\"><Document/></Other>";
    std::vector<char> block;
    ACompress::Compress(std::vector<char>(text.begin(), text.end()), block);
    std::vector<char> bytes;
    // The first length counts the XML before compression, the second the compressed block. Both
    // are true here, so only the root element can be the reason for the refusal.
    AppendInt32(bytes, static_cast<int32_t>(text.size()));
    AppendInt32(bytes, static_cast<int32_t>(block.size()));
    bytes.insert(bytes.end(), block.begin(), block.end());
    AppendInt32(bytes, 1);
    AppendInt32(bytes, 2);
    // Three marker bytes, then a length of 0.
    bytes.insert(bytes.end(), {char(0xFF), char(0xFE), char(0xFF), 0});
    return bytes;
}

// Takes the sample by const reference. The lambdas that edit bytes take their parameter by value
// instead and change a copy, so the sample stays whole for the next case.
typedef std::function<std::vector<char>(const std::vector<char>&)> Mutation;

std::vector<char> Cut(const std::vector<char>& sample, size_t at)
{
    // A cut beyond the end gives the whole sample instead of reading past it.
    return std::vector<char>(sample.begin(), sample.begin() + std::min(at, sample.size()));
}

class UntrustedComponentFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sample = SaveSample(folder.WFile("sample.zcmp"));
        // The next line reads bytes 4 to 7 and the cases index further in, so a sample that is too
        // short has to stop the test here.
        ASSERT_GT(sample.size(), 20u);
        block = static_cast<size_t>(BlockLength(sample));
        ASSERT_TRUE(open.OpenFrom(folder.WFile("sample.zcmp")));
    }

    TempFolder folder;
    std::vector<char> sample;
    size_t block = 0;
    // A document already open beside the bad one.
    TestEditDocument open;
};

TEST_F(UntrustedComponentFile, BadFileFailsWithOneMessageAndLeavesOtherDocumentsAlone)
{
    struct Case
    {
        const char* name;
        Mutation mutate;
    };
    // A lambda cannot capture a member by value, so the block length is copied into a local first.
    const size_t b = block;
    // With a block of 64 bytes, the cuts through block, type id, instance id and script marker
    // fall at 40, 74, 78 and 82, each inside its field and not on a border.
    const Case cases[] = {
        {"empty", [](const std::vector<char>&) { return std::vector<char>(); }},
        {"cut in the XML length", [](const std::vector<char>& s) { return Cut(s, 2); }},
        {"cut in the block length", [](const std::vector<char>& s) { return Cut(s, 6); }},
        {"cut in the block", [b](const std::vector<char>& s) { return Cut(s, 8 + b / 2); }},
        {"cut in the type element id", [b](const std::vector<char>& s) { return Cut(s, 8 + b + 2); }},
        {"cut in the instance id", [b](const std::vector<char>& s) { return Cut(s, 12 + b + 2); }},
        {"cut in the script marker", [b](const std::vector<char>& s) { return Cut(s, 16 + b + 2); }},
        {"cut in the script text", [](const std::vector<char>& s) { return Cut(s, s.size() - 1); }},
        {"wrong root", [](const std::vector<char>&) { return WrongRoot(); }},
        {"XML length past the end",
         [](std::vector<char> s)
         {
             // The largest positive value, far more than the file could hold.
             PutInt32(s, 0, 0x7FFFFFFF);
             return s;
         }},
        {"negative XML length",
         [](std::vector<char> s)
         {
             PutInt32(s, 0, -1);
             return s;
         }},
        {"block length past the end",
         [](std::vector<char> s)
         {
             PutInt32(s, 4, 0x7FFFFFFF);
             return s;
         }},
        {"negative block length",
         [](std::vector<char> s)
         {
             PutInt32(s, 4, -1);
             return s;
         }},
        {"garbled block",
         [](std::vector<char> s)
         {
             // Leaves both lengths at the front intact, so the refusal has to come from the
             // content. In a file of 200 bytes this overwrites bytes 8 to 57.
             for (size_t i = 8; i < 8 + s.size() / 4; ++i)
                 s[i] = char(0xA5);
             return s;
         }},
        {"32-bit script length past the end",
         [](const std::vector<char>& s) {
             // After the marker FF FE FF, one FF byte and then two more say that the length did
             // not fit in 8 or 16 bits. The last four bytes give it as 0x7FFFFFFF, with one
             // character behind it.
             return WithScript(s, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0});
         }},
        {"negative script length",
         [](const std::vector<char>& s) {
             // The same form with four FF bytes as the length, which is -1 when read as signed.
             return WithScript(s, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0});
         }},
        {"16-bit script length past the end",
         [](const std::vector<char>& s) {
             // One FF byte leads to the 16-bit length 00 01, low byte first: 256 characters, with
             // only one present.
             return WithScript(s, {0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01, 'a', 0});
         }},
        {"8-bit script length past the end",
         [](const std::vector<char>& s) {
             // No marker: the first byte is the length itself, 200, with three characters behind
             // it.
             return WithScript(s, {200, 'a', 'b', 'c'});
         }},
        {"repeated UTF-16 marker",
         [](const std::vector<char>& s) {
             // A second marker stands where the length belongs, followed by what would be a good
             // one-character text.
             return WithScript(s, {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 'a', 0});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("bad.zcmp");
        ASSERT_TRUE(WriteFileBytes(path, c.mutate(sample)));
        // Made anew for each case, so the count below covers this file alone.
        ScopedPrompt prompt;
        TestEditDocument document;
        EXPECT_FALSE(document.OpenFrom(AStringUtil::Utf82W(path)));
        // One message, which names the file and why it was refused.
        ASSERT_EQ(prompt->asked.size(), 1u);
        const std::wstring lead = L"Failed to load document \"" + AStringUtil::Utf82W(path) + L"\": ";
        EXPECT_EQ(prompt->asked[0].compare(0, lead.size(), lead), 0) << prompt->asked[0];
        // Some text has to follow the colon and its space; the wording is left open here.
        EXPECT_GT(prompt->asked[0].size(), lead.size() + 1) << prompt->asked[0];
    }
    // The document opened in SetUp still has the sample's values after all the failed opens beside
    // it.
    EXPECT_EQ(open.m_TypeElementId, 100001);
    EXPECT_EQ(open.m_InstanceId, 7);
    EXPECT_EQ(open.m_ScriptText, L"width = 10\nname = \"caf\u00e9\"");
    EXPECT_TRUE(open.GetDocument()->FindElement(100001));
    EXPECT_FALSE(open.IsModified());
}

TEST_F(UntrustedComponentFile, MissingFileOrFolderFailsWithOneMessage)
{
    ::mkdir(folder.File("folder.zcmp").c_str(), 0755);
    // Both paths fail before any content is read, each with its own reason, and here the whole
    // message is compared.
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"missing.zcmp", L"the file does not exist."}, {"folder.zcmp", L"it is not a regular file."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        ScopedPrompt prompt;
        TestEditDocument document;
        EXPECT_FALSE(document.OpenFrom(folder.WFile(c.first)));
        EXPECT_EQ(prompt->asked, std::vector<std::wstring>{L"Failed to load document \"" +
                                                           folder.WFile(c.first) + L"\": " + c.second});
    }
}

// A view without a window, enough for the doc manager to make documents.
class BareView : public wxView
{
    wxDECLARE_DYNAMIC_CLASS(BareView);

public:
    // wxView leaves OnDraw pure virtual, so the class needs a body to be created at all.
    void OnDraw(wxDC*) override {}
};
wxIMPLEMENT_DYNAMIC_CLASS(BareView, wxView);

TEST_F(UntrustedComponentFile, DocManagerOpensNothingFromABadFile)
{
    ZYM_REQUIRE_WX();
    // Cuts in the middle of the type element id, two bytes after the block.
    ASSERT_TRUE(WriteFileBytes(folder.File("bad.zcmp"), Cut(sample, 8 + block + 2)));
    ScopedPrompt prompt;
    {
        wxDocManager manager;
        // The manager owns the template from here on and deletes it, so the pointer is not kept.
        new wxDocTemplate(&manager, "Component", "*.zcmp", "", "zcmp", "Component", "Component",
                          CLASSINFO(AuEditDocument), CLASSINFO(BareView));
        // wxDOC_SILENT opens the given path without asking for a file.
        wxDocument* good = manager.CreateDocument(folder.File("sample.zcmp"), wxDOC_SILENT);
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(manager.CreateDocument(folder.File("bad.zcmp"), wxDOC_SILENT), nullptr);
        // The good document is the only one left in the list: the failed open neither stayed there
        // nor pushed the other out.
        EXPECT_EQ(manager.GetDocuments().GetCount(), 1u);
        EXPECT_EQ(manager.GetDocuments().front(), good);
        EXPECT_EQ(good->GetViews().GetCount(), 1u);
        EXPECT_EQ(static_cast<AuEditDocument*>(good)->m_InstanceId, 7);
        manager.CloseDocuments(true);
    }
    // Read after the manager is gone, so a message from closing would show up here too.
    EXPECT_EQ(prompt->asked,
              std::vector<std::wstring>{L"Failed to load document \"" + folder.WFile("bad.zcmp") +
                                        L"\": it is not a component file."});
}

} // namespace
} // namespace ZymTest
