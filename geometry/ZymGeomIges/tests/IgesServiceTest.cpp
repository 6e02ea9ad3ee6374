// The service "Iges": registration, round trips and failed saves that keep the previous file.
#include "ExchangeTestUtil.h"

#include <cctype>
#include <sstream>

using namespace ExchangeTest;
using namespace ZymCore;

namespace
{

class IgesService : public ExchangeService
{
protected:
    IgesService() : ExchangeService(L"ZymGeomIges", L"Iges") {}
};

class IgesRoundTrip : public IgesService, public ::testing::WithParamInterface<ShapeCase>
{
};

// The parameters of an IGES file's global section (the columns 1 to 72 of its G lines), Hollerith
// strings without their count; empty when the text has none or one cannot be read.
std::vector<std::string> GlobalParameters(const std::string& text)
{
    std::string global;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.size() >= 73 && line[72] == 'G')
            global += line.substr(0, 72);
    std::vector<std::string> parameters;
    size_t at = 0;
    while (at < global.size() && global[at] != ';')
    {
        // Lines end padded with blanks between parameters.
        while (at < global.size() && global[at] == ' ')
            ++at;
        size_t digits = at;
        while (digits < global.size() && std::isdigit(static_cast<unsigned char>(global[digits])))
            ++digits;
        std::string value;
        size_t end = at;
        if (digits > at && digits < global.size() && global[digits] == 'H')
        {
            const size_t count = std::stoul(global.substr(at, digits - at));
            value = global.substr(digits + 1, count);
            end = digits + 1 + count;
        }
        else
        {
            end = global.find_first_of(",;", at);
            if (end == std::string::npos)
                return {};
            value = global.substr(at, end - at);
        }
        parameters.push_back(value);
        if (end >= global.size())
            return {};
        at = global[end] == ',' ? end + 1 : end;
    }
    return parameters;
}

} // namespace

TEST_F(IgesService, IsFiledUnderItsNameAndRemovesOnlyItsOwnService)
{
    ExpectRegistration(L"ZymGeomIges", L"Iges", L"Iges Files (*.Iges)|*.Iges||");
}

// The translator's default mode writes trimmed faces, which read back as a compound of faces.
TEST_P(IgesRoundTrip, ReadsBackTheFacesOfTheSameVolumeAndBox)
{
    const ShapePtr source = GetParam().make();
    ASSERT_TRUE(source);
    LogCapture log;
    const ShapePtr back = RoundTrip({source}, "igs");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetShapeType(), TOPO_COMPOUND);
    EXPECT_EQ(CountOf(back, TopAbs_FACE), CountOf(source, TopAbs_FACE));
    EXPECT_TRUE(KeepsVolumeAndBox(back, source));
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
}

INSTANTIATE_TEST_SUITE_P(Shapes, IgesRoundTrip, ::testing::ValuesIn(RoundTripShapes()), CaseName());

TEST_F(IgesService, WritesEveryShapeOfTheListAndSkipsEmptyPointersWithAnAssertion)
{
    LogCapture log;
    const ShapePtr back =
        RoundTrip({Box102030(), ShapePtr(), std::make_shared<ATopoShape>(), Square()}, "igs");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"NULL TopoShape!"});
    ASSERT_TRUE(back);
    EXPECT_EQ(CountOf(back, TopAbs_FACE), 7);
    EXPECT_TRUE(HasBox(back, AMath::Vector3(0, 0, 0), AMath::Vector3(10, 20, 30)));
}

// With nothing to write, the translator would write a file without a shape over the previous file.
TEST_F(IgesService, NothingToWriteIsAFailureThatKeepsThePreviousFile)
{
    const std::wstring path = FreshPath("igs");
    Write(path, "previous");
    const std::vector<std::pair<const char*, std::list<ShapePtr>>> cases = {
        {"empty list", {}},
        {"null shapes only", {std::make_shared<ATopoShape>(), std::make_shared<ATopoShape>()}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        LogCapture log;
        EXPECT_TRUE(RefusedToWrite(m_Service->SaveFile(c.second, path), log, "IGES", path));
        EXPECT_EQ(Bytes(path), "previous");
    }
}

TEST_F(IgesService, ATargetThatCannotBeWrittenIsAFailureThatKeepsThePreviousFile)
{
    // A name so long that no temporary name beside it fits: the file itself could still be written.
    const std::wstring path = m_Folder.WFile(std::string(250, 'i'));
    Write(path, "previous");
    LogCapture log;
    EXPECT_TRUE(RefusedToWrite(m_Service->SaveFile({Box102030()}, path), log, "IGES", path));
    EXPECT_EQ(Bytes(path), "previous");
    EXPECT_EQ(m_Folder.Names().size(), 1u);
}

// The global section names the file as it was chosen, not a placeholder, and the program that wrote it.
TEST_F(IgesService, GlobalSectionNamesTheFileAndTheProgram)
{
    for (const std::string name : {"plate7.igs", "Bracket, left.iges"})
    {
        SCOPED_TRACE(name);
        const std::wstring path = m_Folder.WFile(name);
        ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
        const std::vector<std::string> global = GlobalParameters(Bytes(path));
        ASSERT_GE(global.size(), 6u) << Bytes(path).substr(0, 400);
        EXPECT_EQ(global[3], name);
        EXPECT_EQ(global[4], "Zymora Component Designer 2012");
        EXPECT_TRUE(IsValidShape(m_Service->LoadFile(path), TOPO_COMPOUND));
    }
}

// The translator keeps state from one file to the next: after-ordinary.igs, found by fuzzing, reads
// alone but crashed it when ordinary.igs had been read before in the same process. Each file gives a
// shape or one failure line, and the process goes on.
TEST_F(IgesService, AFileReadAfterAnotherGivesAShapeOrAFailureLine)
{
    for (const char* name : {"ordinary.igs", "after-ordinary.igs"})
    {
        SCOPED_TRACE(name);
        const std::wstring path = AStringUtil::Utf82W(ZymTest::GoldenPath(name));
        LogCapture log;
        const ShapePtr shape = m_Service->LoadFile(path);
        if (shape && !shape->IsNull())
            EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
        else
            EXPECT_TRUE(RefusedToRead(shape, log, "IGES", path, static_cast<bool>(shape)));
    }
    // Read after them, a file written here still gives its faces.
    const ShapePtr box = RoundTrip({Box102030()}, "igs");
    ASSERT_TRUE(box);
    EXPECT_EQ(CountOf(box, TopAbs_FACE), 6);
}
