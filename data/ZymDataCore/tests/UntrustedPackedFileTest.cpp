// Packed model and packed assembly files from outside: damaged or forged files give an empty or false
// result and leave the document they were to be placed into as it was.
#include "DataCoreTestUtil.h"
#include "PackedFileTestUtil.h"

#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUndoTransaction.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <algorithm>
#include <functional>

using namespace ZymTest;

namespace
{

// The bytes the serializer writes for a procedural element with a parameter script.
std::vector<char> SavedModel()
{
    // The element is saved on its own, without being added to a document.
    auto element = std::make_shared<AProceduralElement>();
    element->SetName(L"Bracket");
    element->GetGeometryScript()->m_Language = L"Lua";
    element->GetGeometryScript()->m_Content = L"return";
    TempFolder folder;
    AProceduralElemSerializer().Save(folder.WFile("model.zsmm"), element);
    // The bytes are read into the result before the folder object is destroyed at the end of the
    // function.
    return ReadFileBytes(folder.File("model.zsmm"));
}

// The bytes the serializer writes for a document of two instances without a type, the second
// connected to the first, and the assembly 100004 of both; `extra` adds to the assembly's ids.
std::vector<char> SavedAssembly(AObjectId assemblyId = 100004, AObjectId extra = AObjectId::InvalidObjectId)
{
    // The order of adding gives the ids that the table relies on: left 100002, right 100003 and
    // the assembly 100004.
    ADocument source;
    source.New();
    {
        // The inner block ends this object's life before the document is handed to the serializer.
        AUndoSetter quiet(&source);
        auto left = std::make_shared<AGeometryInstanceElement>();
        source.AddElement(left, true);
        auto right = std::make_shared<AGeometryInstanceElement>();
        // The id of the left instance is read after it was added, as the document numbers its
        // elements on adding. The same holds for the ids given to the assembly.
        right->AddConnectReference(L"End", left->GetId());
        source.AddElement(right, true);
        auto pair = std::make_shared<AAssemblyElement>();
        pair->AddInstance(left->GetId());
        pair->AddInstance(right->GetId());
        // InvalidObjectId, the default, stands for no extra member.
        if (!(extra == AObjectId::InvalidObjectId))
            pair->AddInstance(extra);
        source.AddElement(pair, true);
    }
    TempFolder folder;
    // The id is passed apart from the document, so a caller can save a file that names an instance
    // (100002) or nothing at all (424242) as its assembly.
    AAssemblyElemSerializer().Save(folder.WFile("pair.zsam"), &source, assemblyId);
    return ReadFileBytes(folder.File("pair.zsam"));
}

std::vector<char> Truncated(std::vector<char> bytes)
{
    // The lengths at the front stay as they were and now promise more bytes than the file has
    // left.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// The first length (or, with offset 4, the second) set to a value far beyond the file.
std::vector<char> Oversized(std::vector<char> bytes, std::size_t offset)
{
    // Writes ff ff ff 7f, which read as a little-endian 32-bit number is 0x7fffffff = 2147483647,
    // the largest positive signed value.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(i == 3 ? 0x7f : 0xff);
    return bytes;
}

// Right lengths around bytes that are not a zlib stream.
std::vector<char> NotZlib(std::vector<char> bytes)
{
    // The first 8 bytes, two lengths of 4 bytes each, are kept, so the reader gets past them and
    // fails on the data instead.
    std::fill(bytes.begin() + 8, bytes.end(), 'z');
    return bytes;
}

std::string Without(std::string text, const std::string& part)
{
    // Removes the first occurrence; a text without the part comes back unchanged and no check
    // fails here.
    const std::size_t at = text.find(part);
    if (at != std::string::npos)
        text.erase(at, part.size());
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // Changes the first occurrence only, so renaming an element takes two calls, one for its
    // opening and one for its closing tag.
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Chooses the file extension, the serializer and the set of checks in the test body.
enum Kind
{
    Model,
    Assembly
};

struct BadPackedFile
{
    std::string name;
    Kind kind;
    // A function rather than the bytes themselves, so the saving and damaging run inside the test
    // and not while the static table is being set up.
    std::function<std::vector<char>()> bytes; // none: no file at the path
    // Model: whether an element is read. Assembly: the answer of Load(path, document, id), and
    // whether that load gave a document.
    bool read;
    // Looked at for assemblies only; the model branch returns before it, so model rows leave it
    // false.
    bool document;
    // Further messages are allowed, and an empty list checks nothing.
    std::vector<std::string> logged; // among the messages raised
    // For an assembly that places: checks the placed assembly in the target.
    std::function<void(const AAssemblyElement&, const ADocument&)> placed;
};

void PrintTo(const BadPackedFile& c, std::ostream* os)
{
    *os << c.name;
}

class UntrustedPackedFile : public ::testing::TestWithParam<BadPackedFile>
{
};

// The whole message must be equal; a part of it does not count.
bool Contains(const LogCapture& log, const std::string& message)
{
    return std::find(log.Messages().begin(), log.Messages().end(), message) != log.Messages().end();
}

// Placed into a document that holds elements, inside an open "Add Assembly" transaction.
TEST_P(UntrustedPackedFile, GivesTheNeutralResultAndLeavesTheTarget)
{
    const BadPackedFile& c = GetParam();
    TempFolder folder;
    const std::string file = c.kind == Model ? "file.zsmm" : "file.zsam";
    // Without bytes nothing is written, and the path names a file that does not exist.
    if (c.bytes)
    {
        ASSERT_TRUE(WriteFileBytes(folder.File(file), c.bytes()));
    }
    LogCapture log;
    if (c.kind == Model)
    {
        // A model is read into a new element and no target document is involved, so the branch
        // ends after the result and the messages.
        const std::shared_ptr<AProceduralElement> element =
            AProceduralElemSerializer().Load(folder.WFile(file));
        EXPECT_EQ(element != nullptr, c.read);
        for (const std::string& message : c.logged)
            EXPECT_TRUE(Contains(log, message)) << message;
        return;
    }

    std::shared_ptr<ADocument> document;
    AObjectId id;
    AAssemblyElemSerializer serializer;
    // The result and the document are checked apart because they can differ: without an assembly
    // id the answer is false although a document was read, and with the id 424242 it is true
    // although no such element exists.
    EXPECT_EQ(serializer.Load(folder.WFile(file), document, id), c.read);
    EXPECT_EQ(document != nullptr, c.document);
    if (!c.document)
    {
        // When no document was read, the id must still be the invalid one.
        EXPECT_EQ(long(id), long(AObjectId::InvalidObjectId));
    }

    ADocument target;
    FillDocument(target);
    // Text and id counter are taken after the filling and before the placement, as the state a
    // failed placement has to leave behind. The recorder also starts here, so the filling adds no
    // events to it.
    const std::string before = SavedText(target);
    const long counter = target.GetId();
    EventRecorder events(&target);
    std::shared_ptr<AAssemblyElement> placed;
    {
        AUndoTransaction transaction(&target, L"Add Assembly");
        transaction.Start();
        // The file is read a second time, now by the overload that places into a document. The log
        // has been open since before the first load, so an expected message may come from either
        // of the two.
        placed = serializer.Load(&target, folder.WFile(file));
        // The transaction is committed even when nothing was placed, as a caller would do that
        // does not look at the result first.
        transaction.Commit();
    }
    // Holds for the row that places its assembly too: the check stands before the branch for
    // placed assemblies.
    EXPECT_TRUE(events.Lines().empty());
    for (const std::string& message : c.logged)
        EXPECT_TRUE(Contains(log, message)) << message;
    // A row with this function expects success and leaves here; the checks further down are for
    // rows that must place nothing.
    if (c.placed)
    {
        ASSERT_NE(placed, nullptr);
        c.placed(*placed, target);
        return;
    }
    EXPECT_EQ(placed, nullptr);
    EXPECT_EQ(SavedText(target), before);
    // The saved text alone is not relied on: a placement that took new ids and then gave up would
    // show in the counter.
    EXPECT_EQ(long(target.GetId()), counter);
    // Committing a transaction in which nothing changed must not leave an empty step in the undo
    // list.
    EXPECT_TRUE(target.GetUndoManager()->GetUndoList().empty());
}

// Has to match the saved text character by character, or Without finds nothing to remove.
const char* const kAssemblyIdNode = "<m_AssemblyId type=\"AObjectId\">100004</m_AssemblyId>";

// After the name, kind and bytes come the read flag, the document flag, the messages and the check
// of a placed assembly. A null bytes function means a missing file, and a null last column means
// that the target must stay unchanged.
const BadPackedFile kBadPackedFiles[] = {
    {"ModelMissing", Model, nullptr, false, false, {}, nullptr},
    {"ModelTruncated", Model, [] { return Truncated(SavedModel()); }, false, false, {}, nullptr},
    {"ModelOversizedLength", Model, [] { return Oversized(SavedModel(), 0); }, false, false, {}, nullptr},
    {"ModelNotZlib", Model, [] { return NotZlib(SavedModel()); }, false, false, {}, nullptr},
    {"ModelNotXml",
     Model,
     [] { return Pack("<Zymora><SmartModel type=\"AProceduralElement\">"); },
     false,
     false,
     {},
     nullptr},
    {"ModelWrongRoot",
     Model,
     []
     {
         // The opening and the closing tag are both renamed, so the text stays well-formed XML and
         // is turned down for its root name, not by the parser. The pattern stops before the
         // attributes so that they are kept.
         return Repack(SavedModel(), [](std::string t)
                       { return Replaced(Replaced(t, "<Zymora", "<Other"), "</Zymora>", "</Other>"); });
     },
     false,
     false,
     {"Invalid smart model!"},
     nullptr},
    {"ModelWithoutSmartModel",
     Model,
     [] { return Pack("<Zymora version=\"2.0\"><SmartAssembly/></Zymora>"); },
     false,
     false,
     {"Invalid smart model!"},
     nullptr},
    // Nothing reads the version.
    {"ModelOfAnotherVersion",
     Model,
     [] { return Repack(SavedModel(), [](std::string t) { return Replaced(t, "\"2.0\"", "\"9.1\""); }); },
     true,
     false,
     {},
     nullptr},

    {"AssemblyMissing", Assembly, nullptr, false, false, {}, nullptr},
    {"AssemblyTruncated", Assembly, [] { return Truncated(SavedAssembly()); }, false, false, {}, nullptr},
    {"AssemblyOversizedLength",
     Assembly,
     [] { return Oversized(SavedAssembly(), 4); },
     false,
     false,
     {},
     nullptr},
    {"AssemblyNotZlib", Assembly, [] { return NotZlib(SavedAssembly()); }, false, false, {}, nullptr},
    {"AssemblyNotXml",
     Assembly,
     [] { return Pack("<Zymora><SmartAssembly><AObject>"); },
     false,
     false,
     {},
     nullptr},
    {"AssemblyWrongRoot",
     Assembly,
     []
     {
         // Well-formed again, so the message about the assembly is reached, which the unparsable
         // row above does not expect.
         return Repack(SavedAssembly(), [](std::string t)
                       { return Replaced(Replaced(t, "<Zymora", "<Other"), "</Zymora>", "</Other>"); });
     },
     false,
     false,
     {"Invalid smart assembly!"},
     nullptr},
    {"AssemblyWithoutSmartAssembly",
     Assembly,
     [] { return Pack("<Zymora version=\"3.0\"><SmartModel/></Zymora>"); },
     false,
     false,
     {"Invalid smart assembly!"},
     nullptr},
    {"NoAssemblyId",
     Assembly,
     [] { return Repack(SavedAssembly(), [](std::string t) { return Without(t, kAssemblyIdNode); }); },
     false,
     true,
     {"Can't find assembly!"},
     nullptr},
    {"UnreadableAssemblyId",
     Assembly,
     []
     {
         // The node stays but its text is no number. The outcome is that of a missing node: false,
         // yet with a document.
         return Repack(SavedAssembly(), [](std::string t)
                       { return Replaced(t, ">100004</m_AssemblyId>", ">a lot</m_AssemblyId>"); });
     },
     false,
     true,
     {"Can't find assembly!"},
     nullptr},
    {"IdOfAnInstance",
     Assembly,
     [] { return SavedAssembly(100002); },
     true,
     true,
     {"Can't find assembly!"},
     nullptr},
    {"IdOfNothing",
     Assembly,
     [] { return SavedAssembly(424242); },
     true,
     true,
     {"Can't find assembly!"},
     nullptr},
    // Ids of the target's counter 100005 on: left 100006, right 100007, the assembly 100008.
    {"DanglingInstanceId",
     Assembly,
     [] { return SavedAssembly(100004, 424242); },
     true,
     true,
     {},
     [](const AAssemblyElement& pair, const ADocument& target)
     {
         // Counting on from 100005, the two instances take 100006 and 100007 and leave 100008 for
         // the assembly.
         EXPECT_EQ(long(pair.GetId()), 100008);
         // The member 424242 has no element in the file and is dropped, while the two real members
         // appear under their new ids.
         EXPECT_EQ(pair.GetInstanceIds(), (std::set<AObjectId>{100006, 100007}));
         const auto right = std::dynamic_pointer_cast<AInstanceElement>(target.FindElement(100007));
         ASSERT_NE(right, nullptr);
         // The connection was saved as pointing to 100002 and must follow the left instance to its
         // new id 100006.
         EXPECT_EQ(right->GetConnectReferences(), (std::map<std::wstring, AObjectId>{{L"End", 100006}}));
         // The three added elements form one undo step, as they were placed inside a single
         // transaction.
         EXPECT_EQ(target.GetUndoManager()->GetUndoList().size(), 1u);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, UntrustedPackedFile, ::testing::ValuesIn(kBadPackedFiles), CaseName());

} // namespace
