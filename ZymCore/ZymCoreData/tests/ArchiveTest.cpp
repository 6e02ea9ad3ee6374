// Archives and the parameter-set file: byte layouts, round trips, and saves that fail safely.
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AFileArchiveException.h>
#include <ZymCoreStr/AMemFile.h>
#include <ZymCoreData/AParameterItemSet.h>
#include "DataTestUtil.h"
#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/AArchiveMemory.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymCoreData/Serialize/AArchiveZipMFC.h>
#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>
#include <ZymTestSupport/ExactNumberSet.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZymCore;
using namespace ZymTest;

namespace
{

// Parameter sets and XML documents are saved through the archive classes, and the resulting bytes,
// parsed copies and folder listings are compared with what is expected. FillDocument and
// EveryTypeSet supply the input, while InflateRecord unpacks records with plain zlib, so that a
// reader and a writer with the same mistake cannot agree unnoticed. The tests work upwards from
// whole parameter files through the single archive classes to saves that must fail. Tests that
// need files make their own TempFolder, whose listing also shows temporary files left behind.
const std::string kDeclaration = "<?xml Version=\"1.0\" encoding=\"utf-8\"?>";
const std::string kRootStart = "<Zymora version=\"2.0\" support=\"support@zymora.example\">";

// The parameters go in unescaped between the root tags, so they must already be printed XML, as
// LengthParametersElement gives it.
std::string FileText(const std::string& parameters)
{
    return kDeclaration + kRootStart + parameters + "</Zymora>";
}

// A document with a root, a child with text and an attribute; written without declaration when
// declared is false, so that a parsed copy prints the same.
void FillDocument(ASerializationXML& xml)
{
    AOStreamXML out(xml);
    out.Initialize(L"Root");
    out.Attribute(L"kind", L"test \u00e9");
    out.Push(L"Child");
    // Markup characters and a character beyond Latin-1 make the text depend on both escaping and
    // UTF-8 encoding.
    out.NodeValue(L"text <&> \u4e2d");
    out.Pop();
    out.Push(L"Empty");
    out.Pop();
    // Three pops answer two pushes: the last one closes Root, which Initialize opened.
    out.Pop();
}

// Every registered value type in one set, with definitions that differ from the defaults.
std::shared_ptr<AParameterItemSet> EveryTypeSet()
{
    auto set = std::make_shared<AParameterItemSet>();
    int index = 0;
    for (const SampleValue& sample : SampleValues())
    {
        // The flags repeat with periods 2 and 3, so the first four samples cover each pairing:
        // index 0 gives true and true, 1 false and false, 2 true and false, 3 false and true. A
        // reader that swaps the two flags is therefore noticed.
        AdParamDef def(L"Caption " + sample.className, L"Group", L"Description with spaces", index % 2 == 0,
                       index % 3 == 0, false);
        // The unit type cycles through 0, 1 and 2 while the second argument keeps growing: index 5
        // gives unit type 2 with 5.
        def.SetUnit(static_cast<AUnit::UnitType>(index % 3), static_cast<unsigned>(index));
        def.SetSystem(index % 2 == 1);
        // The class name doubles as the parameter name. It is unique among the samples, and the
        // round-trip test finds each parameter by it.
        set->AddParameter(std::make_shared<AParameterItem>(sample.className, sample.value, def));
        ++index;
    }
    return set;
}

} // namespace

TEST(ParameterSetFile, HeaderAndCompressedTextAreAsDocumented)
{
    const TempFolder folder;
    const std::wstring path = folder.WFile("Length.zparam");
    const AParameterItemSetSerializer serializer;
    EXPECT_EQ(serializer.GetFileFilter(), L"Zymora Parameters(*.zparam)|*.zparam||");
    ASSERT_TRUE(serializer.Save(path, LengthParameterSet()));

    const std::vector<char> bytes = ReadFileBytes(folder.File("Length.zparam"));
    // The whole file, byte for byte: the header below and zlib's stream of the text.
    ExpectMatchesGolden(bytes, "Length.zparam");
    // The two header numbers take eight bytes; a shorter file ends the test here, before the reads
    // at offsets 0 and 4.
    ASSERT_GE(bytes.size(), 8u);
    const std::string text = InflateRecord(bytes);
    EXPECT_EQ(text, FileText(LengthParametersElement()));
    // The header holds the length of the uncompressed text first, then that of the zlib stream
    // without the header: a file of 300 bytes has 292 at offset 4.
    EXPECT_EQ(Int32At(bytes, 0), static_cast<int32_t>(text.size()));
    EXPECT_EQ(Int32At(bytes, 4), static_cast<int32_t>(bytes.size() - 8));
    // The temporary file was moved over the target.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"Length.zparam"});

    // The set starts with a parameter that the file lacks, so the comparison after loading also
    // proves that Load replaces the contents and does not add to them.
    auto loaded = std::make_shared<AParameterItemSet>();
    loaded->AddParameter(
        std::make_shared<AParameterItem>(L"Other", std::make_shared<IntValue>(1), AdParamDef()));
    ASSERT_TRUE(serializer.Load(path, loaded));
    EXPECT_EQ(ParametersElement(*loaded), LengthParametersElement());
}

TEST(ParameterSetFile, EveryValueTypeRoundTrips)
{
    const TempFolder folder;
    const std::wstring path = folder.WFile("all.zparam");
    const AParameterItemSetSerializer serializer;
    // Saving over an earlier file replaces it.
    ASSERT_TRUE(serializer.Save(path, LengthParameterSet()));
    const auto saved = EveryTypeSet();
    ASSERT_TRUE(serializer.Save(path, saved));

    auto loaded = LengthParameterSet();
    ASSERT_TRUE(serializer.Load(path, loaded));
    ASSERT_EQ(loaded->GetSize(), saved->GetSize());
    for (const SampleValue& sample : SampleValues())
    {
        SCOPED_TRACE(AStringUtil::W2Utf8(sample.className));
        const auto item = loaded->FindParameter(sample.className);
        // A missing parameter must end the test here, because the next lines dereference the item.
        ASSERT_TRUE(item && item->IsValid());
        EXPECT_EQ(item->GetValue()->GetRuntimeClassId().GetName(), sample.className);
        EXPECT_TRUE(item->GetValue()->IsEqual(*sample.value))
            << AStringUtil::W2Utf8(TextOf(*item->GetValue()));
    }
    // The loop compares only classes and values; the printed form also covers the captions, flags
    // and units of the definitions.
    EXPECT_EQ(ParametersElement(*loaded), ParametersElement(*saved));
}

// A parameter file gives back each number as saved: a number, a vector, a rotation and a colour of
// more digits than six, the sign of zero, the ends of the range.
TEST(ParameterSetFile, NumbersReadBackAsTheSameNumbers)
{
    const TempFolder folder;
    const std::wstring path = folder.WFile("exact.zparam");
    const AParameterItemSetSerializer serializer;
    const auto saved = ExactNumberSet();
    ASSERT_TRUE(serializer.Save(path, saved));
    auto loaded = std::make_shared<AParameterItemSet>();
    ASSERT_TRUE(serializer.Load(path, loaded));
    EXPECT_EQ(loaded->GetSize(), saved->GetSize());
    // The numbers themselves are compared, since a writer that drops digits would print the same
    // text for both sets.
    ExpectSameNumbers(*saved, *loaded);
}

TEST(ParameterSetFile, EmptySetRoundTrips)
{
    const TempFolder folder;
    const std::wstring path = folder.WFile("empty.zparam");
    const AParameterItemSetSerializer serializer;
    ASSERT_TRUE(serializer.Save(path, std::make_shared<AParameterItemSet>()));
    // Even without parameters the set writes its base class element and an empty map container,
    // not a bare Parameters element.
    EXPECT_EQ(InflateRecord(ReadFileBytes(folder.File("empty.zparam"))),
              FileText("<Parameters type=\"AParameterItemSet\"><AObject/><AParameterItemSet>"
                       "<m_ParamContainer type=\"map\"/></AParameterItemSet></Parameters>"));
    // Starting from one parameter makes the size of 0 below a result of the load.
    auto loaded = LengthParameterSet();
    ASSERT_TRUE(serializer.Load(path, loaded));
    EXPECT_EQ(loaded->GetSize(), 0);
}

TEST(ParameterSetFile, AnotherRootGivesFalseAndAnEmptySet)
{
    const TempFolder folder;
    // The record itself is well formed and holds a usable Parameters element; only the root name
    // differs, so the root check alone can make the load fail.
    WriteFileBytes(folder.File("other.zparam"),
                   ZipRecord("<Other>" + LengthParametersElement() + "</Other>"));
    auto set = LengthParameterSet();
    EXPECT_FALSE(AParameterItemSetSerializer().Load(folder.WFile("other.zparam"), set));
    // The old parameter is gone although the load failed: after a false result a caller cannot
    // count on the earlier contents of the set.
    EXPECT_EQ(set->GetSize(), 0);
}

TEST(ParameterSetFile, NullSetsAreRefused)
{
    LogCapture log;
    const TempFolder folder;
    std::shared_ptr<AParameterItemSet> none;
    // Saving a null set still gives true and leaves a file whose root has no children. Loading
    // into a null pointer gives false, even from that file.
    EXPECT_TRUE(AParameterItemSetSerializer().Save(folder.WFile("none.zparam"), none));
    EXPECT_EQ(InflateRecord(ReadFileBytes(folder.File("none.zparam"))),
              kDeclaration + "<Zymora version=\"2.0\" support=\"support@zymora.example\"/>");
    EXPECT_FALSE(AParameterItemSetSerializer().Load(folder.WFile("none.zparam"), none));
    // Counted over the save and the load together, so the null pointer is logged even where the
    // result is true.
    EXPECT_EQ(log.Count("Serialize meets NULL pointer"), 2);
}

TEST(Archive, PlainArchiveIsTheTextAlone)
{
    const TempFolder folder;
    ASerializationXML xml(SERIALIZE_SAVE);
    FillDocument(xml);
    AArchive archive;
    archive.SetFile(folder.WFile("plain.xml"));
    ASSERT_TRUE(archive.Save(xml));
    // No length stands before the text, unlike in the memory and compressed forms.
    EXPECT_EQ(ReadFileBytes(folder.File("plain.xml")), Bytes(Printed(xml)));

    ASerializationXML read(SERIALIZE_LOAD);
    ASSERT_TRUE(archive.Load(read));
    // A document made for saving prints the XML declaration and one made for loading does not, so
    // it is added to the parsed copy before comparing.
    EXPECT_EQ(kDeclaration + Printed(read), Printed(xml));

    ASerializationXML empty(SERIALIZE_LOAD);
    archive.SetFile(folder.WFile("empty.xml"));
    // The refusal comes without touching the disk: the listing below still shows only the first
    // file.
    EXPECT_FALSE(archive.Save(empty));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"plain.xml"});
}

TEST(Archive, MemoryArchiveHoldsTheLengthAndTheText)
{
    // Made for loading, the document prints no declaration, so its text can be compared directly
    // with that of the parsed copy.
    ASerializationXML xml(SERIALIZE_LOAD);
    FillDocument(xml);
    const std::string text = Printed(xml);

    AMemFile storeFile;
    AFileArchive store(&storeFile, AFileArchive::store);
    ASSERT_TRUE(AArchiveMemory(store).Save(xml));
    // The store archive is still open here, so Save must already have passed its bytes on to the
    // memory file.
    const std::vector<char>& bytes = storeFile.GetBytes();
    // Four bytes of length come before the text: 100 bytes of text make a record of 104.
    ASSERT_EQ(bytes.size(), 4 + text.size());
    EXPECT_EQ(Int32At(bytes, 0), static_cast<int32_t>(text.size()));
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.end()), text);

    AMemFile loadFile(bytes);
    AFileArchive load(&loadFile, AFileArchive::load);
    ASerializationXML read(SERIALIZE_LOAD);
    ASSERT_TRUE(AArchiveMemory(load).Load(read));
    EXPECT_EQ(Printed(read), text);
}

TEST(Archive, CompressedRecordInAFileArchiveMatchesTheZipFile)
{
    const TempFolder folder;
    ASerializationXML xml(SERIALIZE_SAVE);
    FillDocument(xml);

    AArchiveZip zip;
    zip.SetFile(folder.WFile("doc.zip"));
    ASSERT_TRUE(zip.Save(xml));
    const std::vector<char> fileBytes = ReadFileBytes(folder.File("doc.zip"));
    EXPECT_EQ(InflateRecord(fileBytes), Printed(xml));

    // A record followed by more data in the same archive: only the record is read.
    AMemFile storeFile;
    AFileArchive store(&storeFile, AFileArchive::store);
    ASSERT_TRUE(AArchiveZipMFC(store).Save(xml));
    // File and archive hold the same record byte for byte. This has to be compared before the
    // extra number is stored, which makes the archive four bytes longer.
    EXPECT_EQ(storeFile.GetBytes(), fileBytes);
    store << int32_t(12345);

    AMemFile loadFile(storeFile.GetBytes());
    AFileArchive load(&loadFile, AFileArchive::load);
    ASerializationXML read(SERIALIZE_LOAD);
    ASSERT_TRUE(AArchiveZipMFC(load).Load(read));
    EXPECT_EQ(kDeclaration + Printed(read), Printed(xml));
    int32_t after = 0;
    // The number reads back correctly only if Load stopped at the end of the compressed stream;
    // one byte too many or too few would shift it.
    load >> after;
    EXPECT_EQ(after, 12345);

    ASerializationXML fromFile(SERIALIZE_LOAD);
    ASSERT_TRUE(zip.Load(fromFile));
    EXPECT_EQ(Printed(fromFile), Printed(read));
}

TEST(Archive, FileArchiveUsedInTheWrongDirectionThrows)
{
    struct Case
    {
        const char* name;
        std::function<bool(AFileArchive&, ASerializationXML&)> save;
        std::function<bool(AFileArchive&, ASerializationXML&)> load;
    };
    const Case cases[] = {
        {"memory", [](AFileArchive& a, ASerializationXML& x) { return AArchiveMemory(a).Save(x); },
         [](AFileArchive& a, ASerializationXML& x) { return AArchiveMemory(a).Load(x); }},
        {"compressed", [](AFileArchive& a, ASerializationXML& x) { return AArchiveZipMFC(a).Save(x); },
         [](AFileArchive& a, ASerializationXML& x) { return AArchiveZipMFC(a).Load(x); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASerializationXML xml(SERIALIZE_SAVE);
        FillDocument(xml);
        // The file is not empty, so a load has bytes to read and the expected exception must come
        // from the direction of the archive, not from the end of the data.
        AMemFile file(std::vector<char>(64, '\1'));
        AFileArchive loading(&file, AFileArchive::load);
        try
        {
            c.save(loading, xml);
            // Reached only when the call returns. A false result is as wrong here as true, so the
            // returned value is not looked at.
            ADD_FAILURE() << "no exception";
        }
        catch (const AFileArchiveException& error)
        {
            // The cause names what the archive allows: saving into a loading archive reports
            // readOnly, and loading from a storing one reports writeOnly.
            EXPECT_EQ(error.GetCause(), AFileArchiveException::readOnly);
        }
        AFileArchive storing(&file, AFileArchive::store);
        try
        {
            c.load(storing, xml);
            ADD_FAILURE() << "no exception";
        }
        catch (const AFileArchiveException& error)
        {
            EXPECT_EQ(error.GetCause(), AFileArchiveException::writeOnly);
        }
    }
}

// Targets that cannot be written: the save gives false, logs, and whatever was at or around the
// target stays as it was, with no temporary file left behind. (Tests may run as root, for whom a
// read-only folder is writable; these targets fail for every user.)
TEST(ArchiveSave, UnwritableTargetsFailAndKeepWhatWasThere)
{
    const std::vector<char> previous = Bytes("previous contents");
    struct Case
    {
        const char* name;
        // Prepares the folder and gives the target; previousAt names a file that must survive.
        std::function<std::string(const TempFolder&, std::string& previousAt)> prepare;
        // What the system says.
        std::string reason;
    };
    const Case cases[] = {
        {"parent is a regular file",
         [&](const TempFolder& f, std::string& previousAt)
         {
             // A regular file stands where the path needs a folder, so the system refuses the path
             // itself.
             previousAt = f.File("plain");
             WriteFileBytes(previousAt, previous);
             return previousAt + "/set.zparam";
         },
         "Not a directory"},
        {"inside /proc",
         [&](const TempFolder&, std::string&) { return std::string("/proc/zymdata-test.zparam"); },
         "No such file or directory"},
        {"target is a folder",
         [&](const TempFolder& f, std::string& previousAt)
         {
             ::mkdir(f.File("set.zparam").c_str(), 0755);
             // The file inside the folder shows that a failed save neither replaces nor empties a
             // folder standing at the target path.
             previousAt = f.File("set.zparam/inside");
             WriteFileBytes(previousAt, previous);
             return f.File("set.zparam");
         },
         "Is a directory"},
        {"no room for the temporary name beside the target",
         [&](const TempFolder& f, std::string& previousAt)
         {
             // A name of 250 characters fits the usual Linux limit of 255 bytes, so the target
             // itself can exist, but a longer temporary name beside it cannot.
             previousAt = f.File(std::string(250, 'p'));
             WriteFileBytes(previousAt, previous);
             return previousAt;
         },
         "File name too long"},
        {"read-only folder (not for root)",
         [&](const TempFolder& f, std::string& previousAt)
         {
             // Permission bits do not stop root, so for root this case repeats the /proc target,
             // and the expected reason below changes with it.
             if (::geteuid() == 0)
                 return std::string("/proc/zymdata-test.zparam");
             ::mkdir(f.File("locked").c_str(), 0755);
             previousAt = f.File("locked/set.zparam");
             // The file must be written before the folder becomes read-only; afterwards an
             // ordinary user could not create it.
             WriteFileBytes(previousAt, previous);
             ::chmod(f.File("locked").c_str(), 0555);
             return previousAt;
         },
         ::geteuid() == 0 ? "No such file or directory" : "Permission denied"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        std::string previousAt;
        const std::string target = c.prepare(folder, previousAt);
        // Listed after the preparation and before the save, so that a leftover temporary file
        // would show up as a difference.
        const std::set<std::string> before = folder.Names();
        LogCapture log;
        EXPECT_FALSE(AParameterItemSetSerializer().Save(AStringUtil::Utf82W(target), LengthParameterSet()));
        ASSERT_EQ(log.Messages().size(), 1u);
        // The file and the system's reason.
        EXPECT_EQ(log.Messages()[0], "Cannot write the parameter file " + target + ": " + c.reason);
        EXPECT_EQ(folder.Names(), before);
        // The /proc targets leave previousAt empty, as they have no earlier file to compare.
        if (!previousAt.empty())
        {
            EXPECT_EQ(ReadFileBytes(previousAt), previous);
        }
        // Makes the locked folder writable again, without which its contents cannot be deleted. In
        // the other cases it does not exist, and the failing call has no effect.
        if (::geteuid() != 0)
            ::chmod(folder.File("locked").c_str(), 0755);
    }
}

// A write that fails midway (here: the file-size limit of the process) abandons the temporary file;
// the previous file stays whole.
TEST(ArchiveSave, AWriteThatFailsMidwayKeepsThePreviousFile)
{
    const TempFolder folder;
    const std::string target = folder.File("set.zparam");
    const AParameterItemSetSerializer serializer;
    ASSERT_TRUE(serializer.Save(AStringUtil::Utf82W(target), LengthParameterSet()));
    const std::vector<char> previous = ReadFileBytes(target);
    // The limit below is 64 bytes. A one-parameter file already exceeds it, so the larger set
    // cannot fit either, and its write breaks off partway.
    ASSERT_GT(previous.size(), 64u);

    LogCapture log;
    // Starts as true, so only the result of Save can satisfy the check after the block.
    bool saved = true;
    {
        // By default SIGXFSZ ends the process when a write passes the limit. Once ignored, the
        // write fails with an error instead, which Save can report.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction oldAction = {};
        ::sigaction(SIGXFSZ, &ignore, &oldAction);
        struct rlimit oldLimit = {};
        ::getrlimit(RLIMIT_FSIZE, &oldLimit);
        // Only the soft limit is lowered. The hard limit keeps its old value, because an ordinary
        // process could not raise it again.
        struct rlimit limit = oldLimit;
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The result is kept and checked later: the limit holds for the whole process, so it must
        // be restored before anything else writes a file or leaves the test.
        saved = serializer.Save(AStringUtil::Utf82W(target), EveryTypeSet());
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        ::sigaction(SIGXFSZ, &oldAction, nullptr);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFileBytes(target), previous);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"set.zparam"});
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "Cannot write the parameter file " + target + ": File too large");

    auto loaded = std::make_shared<AParameterItemSet>();
    ASSERT_TRUE(serializer.Load(AStringUtil::Utf82W(target), loaded));
    EXPECT_EQ(ParametersElement(*loaded), LengthParametersElement());
}

TEST(ArchiveSave, AnEmptyDocumentIsNotSaved)
{
    const TempFolder folder;
    ASerializationXML empty(SERIALIZE_LOAD);
    AArchiveZip zip;
    zip.SetFile(folder.WFile("empty.zip"));
    EXPECT_FALSE(zip.Save(empty));
    AMemFile file;
    AFileArchive store(&file, AFileArchive::store);
    EXPECT_FALSE(AArchiveZipMFC(store).Save(empty));
    EXPECT_FALSE(AArchiveMemory(store).Save(empty));
    // Not even a length was stored, so a refused document leaves no partial record in an archive
    // that may hold other data.
    EXPECT_TRUE(file.GetBytes().empty());
    EXPECT_TRUE(folder.Names().empty());
}
