// Document files from outside that hold instances and assemblies: forged types, connections and
// members load without looping, and regenerating them reports what cannot be built.
#include "DataCoreTestUtil.h"
#include "TestScriptService.h"

#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymVizData/AGroupSceneNode.h>

using namespace ZymTest;

namespace
{

// A document holding a procedural box (100002), two instances of it (100003, 100004), an assembly of
// both (100005) and an instance of the assembly (100006).
std::string SavedAssemblyDocument()
{
    // The forged texts spell the ids out, so the order of adding matters: box, two parts,
    // assembly, then the instance of the assembly.
    ADocument document;
    document.New();
    auto box = std::make_shared<AProceduralElement>();
    box->GetGeometryScript()->m_Language = kTestLanguage;
    box->GetGeometryScript()->m_Content = L"box 0";
    document.AddElement(box, false);
    auto assembly = std::make_shared<AAssemblyElement>();
    for (int i = 0; i < 2; ++i)
    {
        auto part = std::make_shared<AGeometryInstanceElement>();
        // Types and members are given by id, so what is referred to has to be in the document
        // before its id is read.
        part->SetTypeElementId(box->GetId());
        document.AddElement(part, false);
        assembly->AddInstance(part->GetId());
    }
    document.AddElement(assembly, false);
    auto skid = std::make_shared<AAssemblyInstanceElement>();
    skid->SetTypeElementId(assembly->GetId());
    document.AddElement(skid, false);
    return SavedText(document);
}

// The text with the first occurrence of `from` replaced by `by`.
std::string Replace(std::string text, const std::string& from, const std::string& by)
{
    // A pattern that is not found fails the test instead of letting an unforged document pass for
    // a forged one.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), by);
    return text;
}

struct ForgedCase
{
    std::string name;
    std::function<std::string(const std::string&)> forge;
    // The messages of the load, compared as a whole: order and repetitions count, which is why one
    // message is listed twice in a row below.
    std::vector<std::string> messages;
    int partChildren; // of the first part's node
    int skidChildren; // of the assembly instance's node
};

void PrintTo(const ForgedCase& c, std::ostream* out)
{
    *out << c.name;
}

// Both parts have this line, as both are instances of the box; Replace takes the first, which
// belongs to 100003.
const char* const kFirstPartType = "<m_GeometryElemId type=\"AObjectId\">100002</m_GeometryElemId>";

const ForgedCase kForged[] = {
    {"AsSaved", [](const std::string& text) { return text; }, {}, 1, 1},
    // Named as its own type and connected to itself: neither lists nor rebuilds in a loop.
    {"PartOfItsOwnTypeConnectedToItself",
     [](const std::string& text)
     {
         // Part 100003 now names itself as its type. The second part keeps the box, so the
         // assembly instance still gets its one child.
         const std::string self =
             Replace(text, kFirstPartType, "<m_GeometryElemId type=\"AObjectId\">100003</m_GeometryElemId>");
         // The first empty connection map is filled with an entry A that leads from 100003 back to
         // 100003.
         return Replace(self, "<m_ConnectRefs type=\"map\"/>",
                        "<m_ConnectRefs type=\"map\"><Item><Key type=\"AString\">A</Key>"
                        "<Value type=\"AObjectId\">100003</Value></Item></m_ConnectRefs>");
     },
     {"Can't find Type!", "EntityEleme is NULL!", "Geometry Element is NULL!",
      "Master and slave id should not be equal!", "Master and slave id should not be equal!"},
     0,
     1},
    {"AssemblyHoldingItsOwnInstance",
     [](const std::string& text)
     {
         // The closing tag is part of the pattern, so the new id lands at the end of the member
         // list. Assembly 100005 then holds 100006, whose type is 100005: a circle that the load
         // must break, leaving the instance without children.
         return Replace(text, "<Item type=\"AObjectId\">100004</Item></m_InstanceIds>",
                        "<Item type=\"AObjectId\">100004</Item><Item type=\"AObjectId\">100006</Item>"
                        "</m_InstanceIds>");
     },
     {"Scene node would contain itself!"},
     1,
     0},
    {"AssemblyOfAnInstanceType",
     [](const std::string& text)
     {
         // The instance 100006 becomes its own type, so there is no assembly left to show and its
         // node stays empty.
         return Replace(text, "<m_SceneNodeElemId type=\"AObjectId\">100005</m_SceneNodeElemId>",
                        "<m_SceneNodeElemId type=\"AObjectId\">100006</m_SceneNodeElemId>");
     },
     {"SceneNode Element is NULL!", "Master and slave id should not be equal!"},
     1,
     0},
};

class UntrustedPlacementFile : public ::testing::TestWithParam<ForgedCase>
{
protected:
    // Lives from before the test body until after it, so it is present both when the document is
    // made and when it is loaded.
    ScopedTestScripts scripts;
};

// Gives -1 for a missing id or an element that is no instance, which differs from every count in
// the table, where 0 means a node with nothing in it.
int ChildrenOf(ADocument& document, AObjectId id)
{
    const auto instance = std::dynamic_pointer_cast<AInstanceElement>(document.FindElement(id));
    EXPECT_NE(instance, nullptr) << long(id);
    AModelContext context;
    return instance ? instance->GetSceneNode(context)->GetChildCount() : -1;
}

} // namespace

TEST_P(UntrustedPlacementFile, LoadsAndReportsWhatCannotBeBuilt)
{
    const ForgedCase& c = GetParam();
    TextArchive archive(c.forge(SavedAssemblyDocument()));
    ADocument document;
    LogCapture log;
    // A forged reference is no reason to refuse the file: the load has to succeed in every row,
    // and the damage shows in the messages and child counts.
    ASSERT_TRUE(document.Load(archive));
    EXPECT_EQ(log.Messages(), c.messages);
    EXPECT_EQ(ChildrenOf(document, 100003), c.partChildren);
    EXPECT_EQ(ChildrenOf(document, 100006), c.skidChildren);
}

INSTANTIATE_TEST_SUITE_P(Table, UntrustedPlacementFile, ::testing::ValuesIn(kForged), CaseName());
