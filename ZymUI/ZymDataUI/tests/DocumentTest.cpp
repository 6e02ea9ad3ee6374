// Component documents: the file layout, the string form, the modified mark, new, close and the hints.
#include "DocumentFiles.h"

#include <ZymDataUI/AuArchiveString.h>

#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreZip/ACompress.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymTestSupport/ExactNumberSet.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <sys/stat.h>

namespace ZymTest
{
namespace
{

using namespace ZymCore;

// Takes component documents through save, open, new, close and panel updates, and checks both the
// objects in memory and the bytes on disk. The file tests save a filled document into a temporary
// folder, then either decode the bytes by hand or open them in a second document, so that a
// mistake shared by writer and reader still shows. The string tests send one string at a time
// through WriteString and ReadString. The prompt, the new-document handler and the panel updater
// are set for the whole process, so a test that sets one removes it before it ends.
int32_t Int32At(const std::vector<char>& bytes, size_t at)
{
    // Little-endian: the highest byte is taken first and shifted up, so A1 86 01 00 gives
    // 0x000186A1, which is 100001. The unsigned types keep bytes from 0x80 up from being
    // sign-extended. There is no bounds check; at + 3 must lie inside the vector.
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<int32_t>(v);
}

TEST(ComponentFile, SampleMatchesCommittedBytesAndItsRecordInflatesToTheCommittedXml)
{
    TempFolder folder;
    const std::vector<char> bytes = SaveSample(folder.WFile("sample.zcmp"));
    ASSERT_GT(bytes.size(), 8u);
    ExpectMatchesGolden(bytes, "component.zcmp");

    // The file starts with the XML's length and the packed block's length, four bytes each, and
    // the block begins at offset 8. The two ids follow it directly: with a block of 500 bytes they
    // lie at 508 and 512.
    const int32_t xmlLength = Int32At(bytes, 0);
    const int32_t blockLength = Int32At(bytes, 4);
    ASSERT_GT(blockLength, 0);
    // Covers the header, the block and both ids, so the iterators and the Int32At calls below stay
    // inside the vector.
    ASSERT_LE(size_t(8 + blockLength + 8), bytes.size());
    ASSERT_GT(xmlLength, 0);
    // One byte more than the stated length, so the buffer itself does not force produced to equal
    // xmlLength.
    std::vector<char> xml(size_t(xmlLength) + 1);
    size_t produced = 0;
    ASSERT_TRUE(ACompress::Uncompress(std::vector<char>(bytes.begin() + 8, bytes.begin() + 8 + blockLength),
                                      xml, &produced));
    EXPECT_EQ(produced, size_t(xmlLength));
    xml.resize(produced);
    ExpectMatchesGolden(xml, "component.xml");
    EXPECT_EQ(Int32At(bytes, 8 + blockLength), 100001);
    EXPECT_EQ(Int32At(bytes, 12 + blockLength), 7);
}

TEST(ComponentFile, SavedThenOpenedGivesBackElementsIdsAndScript)
{
    TempFolder folder;
    const std::wstring path = folder.WFile("round.zcmp");
    TestEditDocument saved;
    FillSample(saved);
    // Mixes characters of one, two, three and four UTF-8 bytes with a bare line feed and a CR LF
    // pair; the comparison after opening fails if line ends are converted on the way.
    saved.m_ScriptText = L"a\u00e9\u4e2d\U0001F600\nline two\r\n";
    saved.GetDocument()->AddElement(std::make_shared<AElement>(), true);
    ASSERT_TRUE(saved.SaveTo(path));

    TestEditDocument opened;
    ASSERT_TRUE(opened.OpenFrom(path));
    EXPECT_EQ(opened.m_TypeElementId, 100001);
    EXPECT_EQ(opened.m_InstanceId, 7);
    EXPECT_EQ(opened.m_ScriptText, saved.m_ScriptText);
    EXPECT_TRUE(opened.GetDocument()->FindElement(100001));
    // The new document's view has 100001, so the element added above received the next id, 100002.
    EXPECT_TRUE(opened.GetDocument()->FindElement(100002));
    EXPECT_FALSE(opened.IsModified());
}

// A component file gives back each number of its parameters as saved, in every number type.
TEST(ComponentFile, NumbersReadBackAsTheSameNumbers)
{
    TempFolder folder;
    const std::wstring path = folder.WFile("exact.zcmp");
    const std::shared_ptr<AParameterItemSet> numbers = ExactNumberSet();
    TestEditDocument saved;
    FillSample(saved);
    auto component = std::make_shared<AProceduralElement>();
    for (const auto& entry : *numbers)
        component->GetParameters()->AddParameter(entry.second);
    saved.GetDocument()->AddElement(component, true);
    ASSERT_TRUE(saved.SaveTo(path));

    TestEditDocument opened;
    ASSERT_TRUE(opened.OpenFrom(path));
    // The id is read from the element after AddElement has assigned it. The cast also checks that
    // the element comes back as its own type and not just as some element with that id.
    const auto read =
        std::dynamic_pointer_cast<AProceduralElement>(opened.GetDocument()->FindElement(component->GetId()));
    ASSERT_NE(read, nullptr);
    ExpectSameNumbers(*numbers, *read->GetParameters());
}

// A script of `units` UTF-16 code units that holds every kind of character the form must carry.
std::wstring ScriptOfUnits(size_t units)
{
    // The four characters take five UTF-16 units because the emoji needs two. Where wchar_t has 32
    // bits the text is therefore one element shorter than `units`: for 254 it holds 4 + 249 = 253.
    // Below five units the text is only x's.
    std::wstring text = units >= 5 ? L"\u00e9\u4e2d\U0001F600\n" : L"";
    const size_t used = units >= 5 ? 5 : 0;
    text.append(units - used, L'x');
    return text;
}

std::vector<char> WriteString(const std::string& path, const std::wstring& text)
{
    AFile out;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(out.Open(AStringUtil::Utf82W(path), AFile::modeCreate | AFile::modeWrite));
    AFileArchive archive(&out, AFileArchive::store);
    WriteArchiveString(archive, text);
    // ReadFileBytes opens the path by itself, so the file is closed first.
    out.Close();
    return ReadFileBytes(path);
}

std::wstring ReadString(const std::string& path)
{
    AFile in;
    EXPECT_TRUE(in.Open(AStringUtil::Utf82W(path), AFile::modeRead));
    AFileArchive archive(&in, AFileArchive::load);
    return ReadArchiveString(archive, in.GetLength());
}

TEST(ComponentFile, ScriptLengthTakesTheFormOfItsSizeAndReadsBackEqual)
{
    struct Case
    {
        size_t units;
        std::vector<unsigned char> prefix;
    };
    // After the marker FF FE FF the count takes one byte up to 254. From 255 on, FF announces a
    // two-byte count, and from 65534 on, FF FF FF announces a four-byte one. 65534 cannot use two
    // bytes because FF followed by the word 0xFFFE is how the marker itself begins. The cases sit
    // on both sides of each switch.
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    TempFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.units);
        const std::wstring text = ScriptOfUnits(c.units);
        const std::vector<char> bytes = WriteString(folder.File("s.bin"), text);
        // The count is in UTF-16 units, two bytes each, with no terminator: 254 units give 4 + 508
        // = 512 bytes.
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.units);
        EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        EXPECT_EQ(ReadString(folder.File("s.bin")), text);
    }
}

TEST(ComponentFile, EmojiIsStoredAsASurrogatePair)
{
    TempFolder folder;
    const std::vector<char> bytes = WriteString(folder.File("s.bin"), L"\U0001F600");
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00, each
    // stored low byte first. The count is 2, as units are counted and not characters.
    const std::vector<unsigned char> expected = {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), expected);
}

TEST(ComponentFile, UnmarkedEightBitStringReadsAsUtf8)
{
    struct Case
    {
        std::vector<char> bytes;
        std::wstring text;
    };
    // FF moves the count into the next two bytes, low byte first: 0x012C is 300.
    std::vector<char> longForm = {char(0xFF), char(0x2C), char(0x01)};
    longForm.insert(longForm.end(), 300, 'q');
    // Without the marker the count is in bytes: the first case states 3 and yields two characters,
    // since é takes two bytes in UTF-8.
    const Case cases[] = {
        {{3, 'a', char(0xC3), char(0xA9)}, L"a\u00e9"},
        {{0}, L""},
        {longForm, std::wstring(300, L'q')},
    };
    TempFolder folder;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(WriteFileBytes(folder.File("s.bin"), c.bytes));
        EXPECT_EQ(ReadString(folder.File("s.bin")), c.text);
    }
}

TEST(ComponentDocument, CoreChangesMarkItModifiedAndSaveClearsTheMark)
{
    TempFolder folder;
    TestEditDocument document;
    TestEditDocument other;
    document.OnNewDocument();
    other.OnNewDocument();
    EXPECT_FALSE(document.IsModified());

    other.GetDocument()->AddElement(std::make_shared<AElement>(), true);
    EXPECT_FALSE(document.IsModified()) << "another document's change marked this one";
    const AObjectId id = document.GetDocument()->AddElement(std::make_shared<AElement>(), true);
    EXPECT_TRUE(document.IsModified());
    ASSERT_TRUE(document.SaveTo(folder.WFile("m.zcmp")));
    EXPECT_FALSE(document.IsModified());
    // A removal after the save must set the mark again, which shows that saving clears the mark
    // without ending the tracking of changes.
    document.GetDocument()->RemoveElement(id, true);
    EXPECT_TRUE(document.IsModified());
}

TEST(ComponentDocument, CloseOfAModifiedDocumentAsksAndCancelKeepsIt)
{
    ScopedPrompt prompt;
    TestEditDocument document;
    document.OnNewDocument();
    const AObjectId id = document.GetDocument()->AddElement(std::make_shared<AElement>(), true);

    // No answer is queued, which the scripted prompt treats as cancel: Close asks once, answers
    // false and leaves the element in place.
    EXPECT_FALSE(document.Close());
    EXPECT_EQ(prompt->asked.size(), 1u);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.GetDocument()->FindElement(id));

    prompt->choiceAnswers.push_back(1); // discard
    EXPECT_TRUE(document.Close());
    // The document object outlives Close, but its elements are gone.
    EXPECT_FALSE(document.GetDocument()->FindElement(id));
}

TEST(ComponentDocument, FailedSaveAnswersFalseStaysModifiedAndLeavesTheTarget)
{
    TempFolder folder;
    ::mkdir(folder.File("taken").c_str(), 0755);
    // The user is told which file could not be written and why, in the system's words.
    const std::pair<std::wstring, std::wstring> targets[] = {
        {L"/proc/zymora-denied.zcmp", L"No such file or directory"},
        {folder.WFile("missing/x.zcmp"), L"No such file or directory"},
        {folder.WFile("taken"), L"Is a directory"}};
    // The targets fail in different ways: /proc takes no new files, the second path's parent
    // folder does not exist, and the third path is itself a directory.
    for (const auto& target : targets)
    {
        SCOPED_TRACE(AStringUtil::W2Utf8(target.first));
        // A fresh prompt for each target, so that `asked` holds this target's message alone.
        ScopedPrompt prompt;
        TestEditDocument document;
        FillSample(document);
        // FillSample sets the fields directly, which does not set the mark, so it is set here for
        // the check after the failed save to mean something.
        document.Modify(true);
        EXPECT_FALSE(document.SaveTo(target.first));
        EXPECT_TRUE(document.IsModified());
        EXPECT_EQ(prompt->asked, std::vector<std::wstring>{L"Cannot write the component file " +
                                                           target.first + L": " + target.second});
    }
    struct stat info;
    ASSERT_EQ(::stat(folder.File("taken").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Also shows that the save did not create the absent folder "missing".
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"taken"})) << "a temporary file was left behind";
}

TEST(ComponentDocument, NewRunsTheProductHandlerWithoutUndoAndUnmodified)
{
    AuDocument::SetNewDocumentHandler(
        [](AuDocument* document)
        {
            document->GetDocument()->AddElement(std::make_shared<AElement>(), true);
            document->GetDocument()->AddElement(std::make_shared<AElement>(), true);
        });
    TestEditDocument document;
    const bool made = document.OnNewDocument();
    // Removed before the assertion, which could otherwise leave the test early with the handler
    // still set for later tests.
    AuDocument::SetNewDocumentHandler(nullptr);
    ASSERT_TRUE(made);
    // The view is 100001 and the handler's two elements follow as 100002 and 100003, so finding
    // the last shows that both were added.
    EXPECT_TRUE(document.GetDocument()->FindElement(100003));
    // The handler passes true to AddElement just as an ordinary edit does, yet its additions leave
    // no undo step, and undo is enabled again afterwards.
    EXPECT_TRUE(document.GetDocument()->GetUndoManager()->GetUndoList().empty());
    EXPECT_TRUE(document.GetDocument()->GetUndoManager()->IsUndoEnabled());
    EXPECT_FALSE(document.IsModified());
}

TEST(ComponentDocument, ActivationHintTellsThePanelsThenRaisesOneElementEvent)
{
    // Both callbacks write to this local by reference, so they are disconnected before it goes out
    // of scope.
    std::vector<std::string> heard;
    AuDocument::SetPanelUpdater([&heard](unsigned int hint, wxObject*)
                                { heard.push_back("panel " + std::to_string(hint)); });
    AEventHandle handle = AUpdateElementPropertyEvent::RegisterObserver(
        [&heard](AUpdateElementPropertyEvent& event)
        {
            heard.push_back("element " +
                            std::to_string(event.GetElement() ? long(event.GetElement()->GetId()) : 0));
        });
    TestEditDocument document;
    FillSample(document);

    // Hint 100 reaches the panels alone. Hint 101 reaches them first and then raises the event for
    // the element that m_TypeElementId names, here the view 100001.
    document.UpdateViewsAndPanels(nullptr, 100, nullptr);
    document.UpdateViewsAndPanels(nullptr, 101, nullptr);
    // An id that names no element still raises the event, with a null element, which the observer
    // records as 0.
    document.m_TypeElementId = 0;
    document.UpdateViewsAndPanels(nullptr, 101, nullptr);
    handle.Disconnect();
    AuDocument::SetPanelUpdater(nullptr);

    EXPECT_EQ(heard, (std::vector<std::string>{"panel 100", "panel 101", "element 100001", "panel 101",
                                               "element 0"}));
    EXPECT_FALSE(document.IsModified()) << "telling the panels is no change of the document";
}

} // namespace
} // namespace ZymTest
