// Document files from outside that hold geometry elements: forged or missing members of procedural and
// dynamic elements load, and regenerating them reports what is wrong without failing the load.
#include "DataCoreTestUtil.h"
#include "TestScriptService.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/ADynamicElement.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymGeomData/ABuildManager.h>
#include <ZymGeomData/AScriptSource.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/LogCapture.h>

using namespace ZymTest;

namespace
{

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

// A document holding a procedural element (100002) and a dynamic element (100003), each making one
// box of Length 10 through the test language.
std::string SavedGeometryDocument()
{
    // Ids are handed out in the order of AddElement, so the procedural element has to go in first
    // to be 100002 and the dynamic one second to be 100003. The test below asks for both by these
    // numbers.
    ADocument document;
    document.New();
    auto procedural = std::make_shared<AProceduralElement>();
    procedural->GetGeometryScript()->m_Language = kTestLanguage;
    procedural->GetGeometryScript()->m_Content = L"box 0";
    document.AddElement(procedural, false);
    auto dynamic = std::make_shared<ADynamicElement>();
    auto source = std::make_shared<AScriptSource>();
    source->m_Content->m_Language = kTestLanguage;
    source->m_Content->m_Content = L"box 0";
    dynamic->GetBuildManager()->AddBuilder(source);
    document.AddElement(dynamic, false);
    return SavedText(document);
}

// The text with the first occurrence of `from` replaced by `by`.
std::string Replace(std::string text, const std::string& from, const std::string& by)
{
    // A pattern that is not in the text fails the test, so a row cannot quietly load an unforged
    // document once the saved format changes. The text then comes back unchanged.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), by);
    return text;
}

// The text without the first stretch from `from` to the end of the next `to`.
std::string Cut(std::string text, const std::string& from, const std::string& to)
{
    const size_t start = text.find(from);
    // The search starts at the opening marker, so a closing marker further up is not taken. With
    // no opening marker, start is npos and this search finds nothing either.
    const size_t end = text.find(to, start);
    EXPECT_TRUE(start != std::string::npos && end != std::string::npos) << from;
    // Both markers go as well: with `from` at 10 and a 5-character `to` at 50, 50 + 5 - 10 = 45
    // characters are erased.
    if (start != std::string::npos && end != std::string::npos)
        text.erase(start, end + to.size() - start);
    return text;
}

struct ForgedCase
{
    std::string name;
    std::function<std::string(const std::string&)> forge;
    // What the load itself must log, complete and in this order; an empty list means that it logs
    // nothing.
    std::vector<std::string> messages;
    // Face meshes of each element's entity after the load; -1 for none.
    int proceduralFaces;
    int dynamicFaces;
};

void PrintTo(const ForgedCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each row damages one element and expects the other to keep the 6 faces of its box, which shows
// that the damage does not spread.
const ForgedCase kForged[] = {
    {"AsSaved", [](const std::string& text) { return text; }, {}, 6, 6},
    {"ProceduralWithoutItsNode",
     [](const std::string& text) { return Cut(text, "<AProceduralElement>", "</AProceduralElement>"); },
     {"Geometry Script content is invalid!"},
     -1,
     6},
    {"ScriptContentOfAnotherClass",
     [](const std::string& text)
     {
         // The forged class name has no effect: the load logs nothing and the box still has its 6
         // faces.
         return Replace(text, "m_GeomScriptContent type=\"AScriptContent\"",
                        "m_GeomScriptContent type=\"ADocument\"");
     },
     {},
     6,
     6},
    {"ScriptLanguageMissing",
     [](const std::string& text)
     { return Replace(text, "<m_Language type=\"AString\">TestBoxes</m_Language>", ""); },
     {"Geometry Script content is invalid!"},
     -1,
     6},
    {"ManagerOfAnotherClass",
     [](const std::string& text)
     {
         // As with the script content, a wrong class name on the member changes neither the
         // messages nor the faces.
         return Replace(text, "m_BuildManager type=\"ABuildManager\"",
                        "m_BuildManager type=\"AProceduralElement\"");
     },
     {},
     6,
     6},
    {"DynamicWithoutItsNode",
     [](const std::string& text) { return Cut(text, "<ADynamicElement>", "</ADynamicElement>"); },
     {},
     6,
     -1},
    {"UnknownBuilderClass",
     [](const std::string& text)
     { return Replace(text, "type=\"AScriptSource\"", "type=\"NoSuchBuilder\""); },
     {"Not Implement!", "Build Result is zero!"},
     6,
     -1},
};

class UntrustedGeometryElementFile : public ::testing::TestWithParam<ForgedCase>
{
protected:
    // A member of the fixture, so it is there before the test body starts and lasts until after
    // it, covering the saving, the load and the later GetEntity calls.
    ScopedTestScripts scripts;
};

// Gives -2 when the id is missing or is no geometry element. No row expects that number, so it
// cannot be mistaken for the -1 of an element without an entity.
int FacesOf(ADocument& document, AObjectId id)
{
    const auto element = std::dynamic_pointer_cast<AGeometryElement>(document.FindElement(id));
    EXPECT_NE(element, nullptr) << long(id);
    if (!element)
        return -2;
    AModelContext context;
    const std::shared_ptr<AEntity> entity = element->GetEntity(context);
    return entity ? FaceCount(entity) : -1;
}

} // namespace

TEST_P(UntrustedGeometryElementFile, LoadsAndReportsWhatCannotBeBuilt)
{
    const ForgedCase& c = GetParam();
    // The document is built, saved and forged before the log capture exists, so the messages
    // compared below are those of the load.
    TextArchive archive(c.forge(SavedGeometryDocument()));
    ADocument document;
    LogCapture log;
    // A refused load ends the test here, since the checks below need the loaded elements.
    ASSERT_TRUE(document.Load(archive));
    EXPECT_EQ(log.Messages(), c.messages);
    log.Clear();
    EXPECT_EQ(FacesOf(document, 100003), c.dynamicFaces);
    EXPECT_EQ(FacesOf(document, 100002), c.proceduralFaces);
}

INSTANTIATE_TEST_SUITE_P(Table, UntrustedGeometryElementFile, ::testing::ValuesIn(kForged), CaseName());
