// The service "Iges": registration, round trips and failed saves that keep the previous file.
#include "ExchangeTestUtil.h"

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
