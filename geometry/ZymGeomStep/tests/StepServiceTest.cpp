// The service "Step": registration, round trips, failed saves that keep the previous file, and
// numbers written alike under every locale.
#include "ExchangeTestUtil.h"

#include <locale>

using namespace ExchangeTest;
using namespace ZymCore;

namespace
{

class StepService : public ExchangeService
{
protected:
    StepService() : ExchangeService(L"ZymGeomStep", L"Step") {}
};

class StepRoundTrip : public StepService, public ::testing::WithParamInterface<ShapeCase>
{
};

// Decimal commas and grouped thousands, as some users' locales have them.
struct CommaNumbers : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The quoted strings of the STEP header's FILE_NAME entity, in order, with doubled quotes undone.
std::vector<std::string> FileNameStrings(const std::string& text)
{
    std::vector<std::string> strings;
    const size_t start = text.find("FILE_NAME(");
    if (start == std::string::npos)
        return strings;
    const size_t end = text.find(");", start);
    for (size_t at = start; at < end; ++at)
    {
        if (text[at] != '\'')
            continue;
        std::string value;
        for (++at; at < end; ++at)
        {
            if (text[at] == '\'' && at + 1 < end && text[at + 1] == '\'')
                value += text[++at];
            else if (text[at] == '\'')
                break;
            else if (text[at] != '\n' && text[at] != '\r')
                value += text[at];
        }
        strings.push_back(value);
    }
    return strings;
}

} // namespace

TEST_F(StepService, IsFiledUnderItsNameAndRemovesOnlyItsOwnService)
{
    ExpectRegistration(L"ZymGeomStep", L"Step", L"Step Files (*.Step)|*.Step||");
}

TEST_P(StepRoundTrip, ReadsBackOneSolidOfTheSameVolumeAndBox)
{
    const ShapePtr source = GetParam().make();
    ASSERT_TRUE(source);
    LogCapture log;
    const ShapePtr back = RoundTrip({source}, "step");
    ASSERT_TRUE(IsValidShape(back, TOPO_SOLID));
    EXPECT_TRUE(KeepsVolumeAndBox(back, source));
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
}

INSTANTIATE_TEST_SUITE_P(Shapes, StepRoundTrip, ::testing::ValuesIn(RoundTripShapes()), CaseName());

TEST_F(StepService, WritesEveryShapeOfTheListAndSkipsEmptyPointersWithAnAssertion)
{
    LogCapture log;
    const ShapePtr back = RoundTrip({Box102030(), ShapePtr(), std::make_shared<ATopoShape>(),
                                     BoxBetween(AMath::Vector3(20, 0, 0), AMath::Vector3(21, 1, 1))},
                                    "step");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"NULL TopoShape!"});
    ASSERT_TRUE(back);
    EXPECT_EQ(CountOf(back, TopAbs_SOLID), 2);
    EXPECT_TRUE(HasVolume(back, 6001, 1e-6));
}

TEST_F(StepService, APathOutsideAsciiIsWrittenAndReadAsUtf8)
{
    const std::wstring path = m_Folder.WFile("Größe ø.step");
    ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
    EXPECT_TRUE(std::filesystem::exists(m_Folder.File("Größe ø.step")));
    EXPECT_TRUE(IsValidShape(m_Service->LoadFile(path), TOPO_SOLID));
}

// With nothing to write, the translator would write a file without a shape over the previous file.
TEST_F(StepService, NothingToWriteIsAFailureThatKeepsThePreviousFile)
{
    const std::wstring path = FreshPath("step");
    Write(path, "previous");
    const std::vector<std::pair<const char*, std::list<ShapePtr>>> cases = {
        {"empty list", {}},
        {"null shapes only", {std::make_shared<ATopoShape>(), std::make_shared<ATopoShape>()}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        LogCapture log;
        EXPECT_TRUE(RefusedToWrite(m_Service->SaveFile(c.second, path), log, "STEP", path));
        EXPECT_EQ(Bytes(path), "previous");
    }
}

TEST_F(StepService, ATargetThatCannotBeWrittenIsAFailureThatKeepsThePreviousFile)
{
    // A name so long that no temporary name beside it fits: the file itself could still be written.
    const std::wstring path = m_Folder.WFile(std::string(250, 's'));
    Write(path, "previous");
    LogCapture log;
    EXPECT_TRUE(RefusedToWrite(m_Service->SaveFile({Box102030()}, path), log, "STEP", path));
    EXPECT_EQ(Bytes(path), "previous");
    EXPECT_EQ(m_Folder.Names().size(), 1u);
}

TEST_F(StepService, AFileWrittenUnderADecimalCommaLocaleReadsBackTheSame)
{
    const ShapePtr box = BoxBetween(AMath::Vector3(0.5, 0, 0), AMath::Vector3(1234.75, 1, 1.25));
    const std::wstring path = FreshPath("step");
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    const bool saved = m_Service->SaveFile({box}, path);
    const ShapePtr back = m_Service->LoadFile(path);
    std::locale::global(previous);

    ASSERT_TRUE(saved);
    ASSERT_TRUE(IsValidShape(back, TOPO_SOLID));
    EXPECT_TRUE(HasBox(back, AMath::Vector3(0.5, 0, 0), AMath::Vector3(1234.75, 1, 1.25), 1e-6));
    EXPECT_EQ(Bytes(path).find("1234,75"), std::string::npos);
}

// FILE_NAME names the file as it was chosen (not the scratch file the translator wrote, nor a
// placeholder) and the program that wrote it as the originating system.
TEST_F(StepService, HeaderNamesTheFileAndTheProgram)
{
    for (const std::string name : {"plate7.step", "Bracket, left.stp"})
    {
        SCOPED_TRACE(name);
        const std::wstring path = m_Folder.WFile(name);
        ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
        const std::vector<std::string> strings = FileNameStrings(Bytes(path));
        // Name, time stamp, author, organization, preprocessor, originating system, authorization.
        ASSERT_EQ(strings.size(), 7u) << Bytes(path).substr(0, 600);
        EXPECT_EQ(strings[0], name);
        EXPECT_EQ(strings[5], "Zymora Component Designer 2012");
        EXPECT_TRUE(IsValidShape(m_Service->LoadFile(path), TOPO_SOLID));
    }
}
