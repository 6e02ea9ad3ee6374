// Archives and parameter-set files from outside: damaged or forged records fail cleanly.
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AMemFile.h>
#include <ZymCoreData/AParameterItemSet.h>
#include "DataTestUtil.h"
#include <ZymCoreData/Serialize/AArchiveMemory.h>
#include <ZymCoreData/Serialize/AArchiveZipMFC.h>
#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

struct DamagedFile
{
    std::string name;
    std::vector<char> bytes;
};

std::vector<char> WithInt32(std::vector<char> bytes, size_t offset, int32_t value)
{
    PutInt32(bytes, offset, value);
    return bytes;
}

std::shared_ptr<AParameterItemSet> SampleSet()
{
    auto set = LengthParameterSet();
    for (const SampleValue& sample : SampleValues())
        set->AddParameter(std::make_shared<AParameterItem>(sample.className, sample.value, AdParamDef()));
    return set;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One map item of a parameter-set file: filed under key, the item carrying id (no id element when
// id is null) and a value of the class named valueClass with the text (no value element when
// valueClass is null).
std::string ParameterItem(const std::string& key, const char* id, const char* valueClass,
                          const std::string& text)
{
    std::string item = "<Item><Key type=\"AString\">" + key +
                       "</Key><Value type=\"AParameterItem\"><AObject/><AParameterItem>";
    if (id)
        item += std::string("<m_ParamId type=\"AString\">") + id + "</m_ParamId>";
    if (valueClass)
        item += std::string("<m_pValue type=\"") + valueClass + "\"><AObject/><AValue etype=\"3\">" + text +
                "</AValue></m_pValue>";
    return item + "</AParameterItem></Value></Item>";
}

std::string ParameterFileText(const std::string& items)
{
    return "<?xml Version=\"1.0\" encoding=\"utf-8\"?><Zymora version=\"2.0\">"
           "<Parameters type=\"AParameterItemSet\"><AObject/><AParameterItemSet><m_ParamContainer "
           "type=\"map\">" +
           items + "</m_ParamContainer></AParameterItemSet></Parameters></Zymora>";
}

// The set as id -> double content; every item is checked to be filed under its own id.
std::map<std::wstring, double> Contents(const AParameterItemSet& set)
{
    std::map<std::wstring, double> contents;
    for (const auto& entry : set)
    {
        EXPECT_EQ(entry.first, entry.second->GetId());
        contents[entry.first] = entry.second->GetTypedValue<DoubleValue>();
    }
    return contents;
}

} // namespace

// Every way a saved file can arrive damaged: each must load as false, say so in the log, and leave
// the set exactly as it was.
TEST(UntrustedArchive, DamagedParameterFilesLoadAsFalseAndLeaveTheSet)
{
    const TempFolder folder;
    const std::string path = folder.File("set.zparam");
    const AParameterItemSetSerializer serializer;
    ASSERT_TRUE(serializer.Save(AStringUtil::Utf82W(path), SampleSet()));
    const std::vector<char> good = ReadFileBytes(path);
    const int32_t textLength = Int32At(good, 0);
    const int32_t packedLength = Int32At(good, 4);

    std::vector<DamagedFile> files = {
        {"empty", {}},
        {"three bytes", std::vector<char>(good.begin(), good.begin() + 3)},
        {"header only", std::vector<char>(good.begin(), good.begin() + 8)},
        {"text length 0", WithInt32(good, 0, 0)},
        {"text length negative", WithInt32(good, 0, -1)},
        {"text length beyond the largest text", WithInt32(good, 0, 0x7FFFFFFF)},
        {"text length beyond what the data can hold", WithInt32(good, 0, 512 * 1024 * 1024)},
        {"text length one too large", WithInt32(good, 0, textLength + 1)},
        {"text length one too small", WithInt32(good, 0, textLength - 1)},
        {"compressed length 0", WithInt32(good, 4, 0)},
        {"compressed length negative", WithInt32(good, 4, -100)},
        {"compressed length beyond the file", WithInt32(good, 4, packedLength + 1)},
        {"compressed length one too small", WithInt32(good, 4, packedLength - 1)},
    };
    for (size_t size = 0; size < good.size(); size += 7)
        files.push_back(
            {"truncated to " + std::to_string(size), std::vector<char>(good.begin(), good.begin() + size)});
    for (size_t bit = 0; bit < good.size() * 8; ++bit)
    {
        std::vector<char> flipped = good;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        files.push_back({"bit " + std::to_string(bit) + " flipped", flipped});
    }

    std::shared_ptr<AParameterItemSet> set = LengthParameterSet();
    const std::string before = ParametersElement(*set);
    const std::string saved = ParametersElement(*SampleSet());
    int unusedBits = 0;
    for (const DamagedFile& file : files)
    {
        SCOPED_TRACE(file.name);
        WriteFileBytes(path, file.bytes);
        LogCapture log;
        const std::shared_ptr<AParameterItem> item = set->FindParameter(L"Length");
        if (serializer.Load(AStringUtil::Utf82W(path), set))
        {
            // The padding bits after the last compressed block carry no data: the file is intact.
            ++unusedBits;
            EXPECT_EQ(ParametersElement(*set), saved);
            set = LengthParameterSet();
            continue;
        }
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_TRUE(StartsWith(log.Messages()[0], "Cannot load " + path + ": ")) << log.Messages()[0];
        EXPECT_EQ(ParametersElement(*set), before);
        EXPECT_EQ(set->FindParameter(L"Length"), item);
    }
    EXPECT_LT(unusedBits, 8);
}

TEST(UntrustedArchive, MissingFilesAndFoldersLoadAsFalse)
{
    const TempFolder folder;
    auto set = LengthParameterSet();
    const std::string before = ParametersElement(*set);
    for (const std::string& path : {folder.File("absent.zparam"), folder.Path()})
    {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(AParameterItemSetSerializer().Load(AStringUtil::Utf82W(path), set));
        EXPECT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(ParametersElement(*set), before);
    }
}

// A record that decompresses cleanly but does not parse: the parse error passes to the caller after
// being logged, and the set has not been touched.
TEST(UntrustedArchive, TextThatDoesNotParseLeavesTheSet)
{
    const TempFolder folder;
    const std::string path = folder.File("broken.zparam");
    const std::string full =
        "<?xml Version=\"1.0\"?><Zymora version=\"2.0\">" + LengthParametersElement() + "</Zymora>";
    WriteFileBytes(path, ZipRecord(full.substr(0, full.find("</m_Name>"))));
    auto set = LengthParameterSet();
    const std::string before = ParametersElement(*set);
    EXPECT_THROW(AParameterItemSetSerializer().Load(AStringUtil::Utf82W(path), set), rapidxml::parse_error);
    EXPECT_EQ(ParametersElement(*set), before);
    EXPECT_NE(LogFileText().find("unexpected end of data"), std::string::npos);
}

// Class names in a file are data: a name that is unknown, abstract, unregistered or of another kind
// makes no value, and an item that would be left without one is skipped with a log line.
TEST(UntrustedArchive, ForeignClassNamesCreateNoValue)
{
    const char* const names[] = {
        "Bogus", "", "AValue", "AVector3ArrValue", "AParameterItem", "AParameterItemSet"};
    const TempFolder folder;
    const std::string path = folder.File("names.zparam");
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        std::string text = "<Zymora>" + LengthParametersElement() + "</Zymora>";
        const std::string from = "<m_pValue type=\"ANumeric3\">";
        text.replace(text.find(from), from.size(), std::string("<m_pValue type=\"") + name + "\">");
        WriteFileBytes(path, ZipRecord(text));
        LogCapture log;
        auto set = std::make_shared<AParameterItemSet>();
        ASSERT_TRUE(AParameterItemSetSerializer().Load(AStringUtil::Utf82W(path), set));
        EXPECT_EQ(set->GetSize(), 0);
        EXPECT_EQ(log.Count("Not Implement!"), 1);
        EXPECT_EQ(log.Count("Parameter \"Length\" skipped: its value cannot be made"), 1);
    }

    // An item whose class is not a parameter item is skipped.
    std::string text = "<Zymora>" + LengthParametersElement() + "</Zymora>";
    const std::string from = "<Value type=\"AParameterItem\">";
    text.replace(text.find(from), from.size(), "<Value type=\"ANumeric3\">");
    WriteFileBytes(path, ZipRecord(text));
    auto set = LengthParameterSet();
    ASSERT_TRUE(AParameterItemSetSerializer().Load(AStringUtil::Utf82W(path), set));
    EXPECT_EQ(set->GetSize(), 0);
}

// Records inside a file archive: lengths are checked against what the archive holds, memory grows
// only with the bytes actually read, and the document stays as it was.
TEST(UntrustedArchive, RecordsInAFileArchiveAreChecked)
{
    std::vector<char> text = Bytes("<Doc><Child>text</Child></Doc>");
    std::vector<char> plain(4);
    PutInt32(plain, 0, static_cast<int32_t>(text.size()));
    plain.insert(plain.end(), text.begin(), text.end());
    const std::vector<char> zipped = ZipRecord(std::string(text.begin(), text.end()));

    struct Case
    {
        const char* name;
        bool compressed;
        std::vector<char> bytes;
    };
    std::vector<Case> cases = {
        {"memory: empty", false, {}},
        {"memory: two bytes", false, {'\x10', '\0'}},
        {"memory: length 0", false, WithInt32(plain, 0, 0)},
        {"memory: length negative", false, WithInt32(plain, 0, -7)},
        {"memory: length beyond the largest text", false, WithInt32(plain, 0, 0x7FFFFFFF)},
        {"memory: length far beyond the bytes present", false, WithInt32(plain, 0, 256 * 1024 * 1024)},
        {"memory: text cut short", false, std::vector<char>(plain.begin(), plain.end() - 1)},
        {"compressed: empty", true, {}},
        {"compressed: text length only", true, std::vector<char>(zipped.begin(), zipped.begin() + 4)},
        {"compressed: text length 0", true, WithInt32(zipped, 0, 0)},
        {"compressed: compressed length 0", true, WithInt32(zipped, 4, 0)},
        {"compressed: compressed length beyond the bytes present", true, WithInt32(zipped, 4, 0x7FFFFFFF)},
        {"compressed: text length beyond what the data can hold", true, WithInt32(zipped, 0, 0x1FFFFFFF)},
        {"compressed: text length one too large", true,
         WithInt32(zipped, 0, static_cast<int32_t>(text.size()) + 1)},
        {"compressed: data cut short", true, std::vector<char>(zipped.begin(), zipped.end() - 1)},
    };
    std::vector<char> flipped = zipped;
    flipped[zipped.size() / 2] = static_cast<char>(flipped[zipped.size() / 2] ^ 0x10);
    cases.push_back({"compressed: data damaged", true, flipped});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASerializationXML xml(SERIALIZE_LOAD);
        xml.ReadMemory(Bytes("<Before/>"));
        AMemFile file(c.bytes);
        AFileArchive archive(&file, AFileArchive::load);
        LogCapture log;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = c.compressed ? AArchiveZipMFC(archive).Load(xml)
                                              : AArchiveMemory(archive).Load(xml));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(Printed(xml), "<Before/>");
    }
}

// Every item of a loaded set is found by its own id: an item filed under another key moves to its
// id, one whose id an earlier item took is skipped, and so is one that would have no value. The
// items after a skipped one are read, and saving the result gives a file that loads the same.
TEST(UntrustedArchive, ParameterItemsAreFiledUnderTheirOwnIds)
{
    struct Case
    {
        const char* name;
        std::string items;
        std::map<std::wstring, double> expected;
        std::vector<std::wstring> log;
    };
    const Case cases[] = {
        {"key differs from the id", ParameterItem("A", "B", "ANumeric3", "1.5"), {{L"B", 1.5}}, {}},
        {"id taken by an earlier item",
         ParameterItem("B", "B", "ANumeric3", "1") + ParameterItem("A", "B", "ANumeric3", "2") +
             ParameterItem("C", "C", "ANumeric3", "3"),
         {{L"B", 1.0}, {L"C", 3.0}},
         {L"Parameter \"B\" skipped: its id is taken by an earlier item (filed under \"A\")"}},
        {"key twice",
         ParameterItem("A", "A", "ANumeric3", "1") + ParameterItem("A", "A", "ANumeric3", "2"),
         {{L"A", 1.0}},
         {L"Parameter \"A\" skipped: its id is taken by an earlier item"}},
        {"item without an id of its own", ParameterItem("K", nullptr, "ANumeric3", "4"), {{L"K", 4.0}}, {}},
        {"value class unknown",
         ParameterItem("A", "A", "Bogus", "1") + ParameterItem("B", "B", "ANumeric3", "2"),
         {{L"B", 2.0}},
         {L"Not Implement!", L"Parameter \"A\" skipped: its value cannot be made"}},
        {"id of an item refused before",
         ParameterItem("A", "A", "Bogus", "1") + ParameterItem("B", "A", "ANumeric3", "2"),
         {},
         {L"Not Implement!", L"Parameter \"A\" skipped: its value cannot be made",
          L"Parameter \"A\" skipped: its id is taken by an earlier item (filed under \"B\")"}},
        {"no value element",
         ParameterItem("A", "X", nullptr, "") + ParameterItem("B", "B", "ANumeric3", "2"),
         {{L"B", 2.0}},
         {L"Parameter \"X\" skipped: its value cannot be made (filed under \"A\")"}},
        {"non-finite value keeps the default",
         ParameterItem("A", "A", "ANumeric3", "nan"),
         {{L"A", 0.0}},
         {}},
    };
    const TempFolder folder;
    const std::string path = folder.File("set.zparam");
    const std::string saved = folder.File("saved.zparam");
    const AParameterItemSetSerializer serializer;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, ZipRecord(ParameterFileText(c.items)));
        auto set = std::make_shared<AParameterItemSet>();
        LogCapture log;
        ASSERT_TRUE(serializer.Load(AStringUtil::Utf82W(path), set));
        EXPECT_EQ(Contents(*set), c.expected);
        EXPECT_EQ(log.WideMessages(), c.log);

        ASSERT_TRUE(serializer.Save(AStringUtil::Utf82W(saved), set));
        auto again = std::make_shared<AParameterItemSet>();
        ASSERT_TRUE(serializer.Load(AStringUtil::Utf82W(saved), again));
        EXPECT_EQ(ParametersElement(*again), ParametersElement(*set));
    }
}

// Reading into a set that holds items already: an item filed in the file under another item's key
// updates the item of its own id in place and leaves the other alone.
TEST(UntrustedArchive, ParameterItemsMergeIntoTheItemOfTheirOwnId)
{
    AParameterItemSet set;
    AParameterItemSet::AddParameterValue<DoubleValue>(set, L"A", 1.0);
    const std::shared_ptr<AParameterItem> b =
        AParameterItemSet::AddParameterValue<DoubleValue>(set, L"B", 2.0);
    const std::shared_ptr<AValue> bValue = b->GetValue();
    const std::string text = "<Root><Object type=\"AParameterItemSet\"><AObject/><AParameterItemSet>"
                             "<m_ParamContainer type=\"map\">" +
                             ParameterItem("A", "B", "ANumeric3", "5") +
                             "</m_ParamContainer></AParameterItemSet></Object></Root>";
    ASSERT_TRUE(ReadObjectForm(text, set));
    EXPECT_EQ(Contents(set), (std::map<std::wstring, double>{{L"A", 1.0}, {L"B", 5.0}}));
    EXPECT_EQ(set.FindParameter(L"B"), b);
    EXPECT_EQ(b->GetValue(), bValue);
}

// A small compressed file that closes one element and then nests far beyond the limit is refused
// before the parser recurses into it, and the set is not touched.
TEST(UntrustedArchive, DeepNestingAfterAClosedElementIsRefused)
{
    std::string text =
        "<?xml Version=\"1.0\"?><Zymora version=\"2.0\">" + LengthParametersElement() + "</Zymora>";
    for (int i = 0; i < 500000; ++i)
        text += "<a>";
    const TempFolder folder;
    const std::string path = folder.File("deep.zparam");
    const std::vector<char> record = ZipRecord(text);
    EXPECT_LT(record.size(), 100000u);
    WriteFileBytes(path, record);
    auto set = LengthParameterSet();
    const std::string before = ParametersElement(*set);
    EXPECT_THROW(AParameterItemSetSerializer().Load(AStringUtil::Utf82W(path), set), rapidxml::parse_error);
    EXPECT_EQ(ParametersElement(*set), before);
    EXPECT_NE(LogFileText().find("elements nested too deeply"), std::string::npos);
}
