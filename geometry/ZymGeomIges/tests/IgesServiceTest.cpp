// The service "Iges": registration, round trips, shapes that are not all solids written whole,
// failed saves that keep the previous file, and the global section.
#include "ExchangeTestUtil.h"

#include <ZymTestSupport/ChildPrograms.h>

#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>
#include <thread>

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

class IgesParts : public IgesService, public ::testing::WithParamInterface<PartCase>
{
};

// A file as the kernel's own reader reads it in this process: its roots as one shape.
TopoDS_Shape ReadIges(const std::wstring& path)
{
    IGESControl_Reader reader;
    if (reader.ReadFile(AStringUtil::W2Utf8(path).c_str()) != IFSelect_RetDone)
        return TopoDS_Shape();
    reader.TransferRoots();
    return reader.OneShape();
}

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

// The checking programs of this process that wait for a file or read one, once the list holds
// `count` of them (a program stopped at the end of its read leaves it soon after): empty when it
// does not within 10 s.
std::vector<pid_t> LiveCheckers(size_t count)
{
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(2)))
    {
        std::vector<pid_t> pids;
        for (const ZymTest::ChildProgram& program : ZymTest::ChildPrograms("ZymIgesCheck"))
            if (program.state != 'Z')
                pids.push_back(program.pid);
        if (pids.size() == count)
            return pids;
    }
    return {};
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

// Faces are written trimmed, each on its own, so shells come back as their faces; edges and points
// as curves and points: no face, edge or point is lost, and nothing is logged.
TEST_P(IgesParts, AreWrittenWholeAndReadBackWithEveryFaceAndEdge)
{
    const TopoDS_Shape given = GetParam().make();
    const std::wstring path = FreshPath("igs");
    LogCapture log;
    ASSERT_TRUE(m_Service->SaveFile({Wrap(given)}, path)) << log.Last();
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
    EXPECT_TRUE(HoldsAllOf(ReadIges(path), given, Keeps{false, false}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, IgesParts, ::testing::ValuesIn(PartShapes()), CaseName());

// A shape the translator refuses fails the save, which names what it would lose, and the previous
// file stays.
TEST_F(IgesService, AShapeTheTranslatorRefusesFailsTheSaveAndIsNamed)
{
    const std::wstring path = FreshPath("igs");
    Write(path, "previous");
    LogCapture log;
    EXPECT_TRUE(RefusedToWrite(
        m_Service->SaveFile({Box102030(), Wrap(TriangleBesideEdgeWithoutCurve())}, path), log, "IGES", path));
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_NE(log.Last().find("1 face and 1 edge would be lost"), std::string::npos) << log.Last();
    EXPECT_EQ(Bytes(path), "previous");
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

// The global section names the file as it was chosen, not a placeholder, and the program that wrote
// it, as the sending system's product and as the native system.
TEST_F(IgesService, GlobalSectionNamesTheFileAndTheProgram)
{
    for (const std::string name : {"plate7.igs", "Bracket, left.iges"})
    {
        SCOPED_TRACE(name);
        const std::wstring path = m_Folder.WFile(name);
        ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
        const std::vector<std::string> global = GlobalParameters(Bytes(path));
        ASSERT_GE(global.size(), 6u) << Bytes(path).substr(0, 400);
        EXPECT_EQ(global[2], "Zymora Component Designer 2012");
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
        if (shape)
            EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
        else
            EXPECT_TRUE(RefusedToRead(shape, log, "IGES", path));
    }
    // Read after them, a file written here still gives its faces.
    const ShapePtr box = RoundTrip({Box102030()}, "igs");
    ASSERT_TRUE(box);
    EXPECT_EQ(CountOf(box, TopAbs_FACE), 6);
}

// A read takes the checking program started ahead of it and starts the next read's, so that the next
// read does not wait for a program to start. Each program still reads one file and ends with it, and
// a waiting program killed from outside costs the next read nothing.
TEST_F(IgesService, EachReadTakesAProgramStartedAheadOfItAndStartsTheNextReadsProgram)
{
    std::wstring paths[3];
    for (std::wstring& path : paths)
    {
        path = FreshPath("igs");
        ASSERT_TRUE(m_Service->SaveFile({Box102030()}, path));
    }
    LogCapture log;
    // The faces of the shape read, or -1 for none.
    const auto facesRead = [this](const std::wstring& path)
    {
        const ShapePtr shape = m_Service->LoadFile(path);
        return shape ? CountOf(shape, TopAbs_FACE) : -1;
    };
    ASSERT_EQ(facesRead(paths[0]), 6) << log.Last();
    const std::vector<pid_t> ahead = LiveCheckers(1);
    ASSERT_EQ(ahead.size(), 1u) << "no program waits for the next read";

    ASSERT_EQ(facesRead(paths[1]), 6) << log.Last();
    const std::vector<pid_t> next = LiveCheckers(1);
    ASSERT_EQ(next.size(), 1u) << "the program that waited did not read the file and end, or none waits";
    EXPECT_NE(next[0], ahead[0]);

    // Killed from outside, the program may still be ending as the next read hands it the file.
    ASSERT_EQ(::kill(next[0], SIGKILL), 0);
    EXPECT_EQ(facesRead(paths[2]), 6) << log.Last();
    EXPECT_TRUE(log.Messages().empty()) << log.Last();
}

// The checking program waiting for a file builds its translator's tables ahead of it, on a shape of
// its own: what the file gives is the kernel's own reading of it all the same, bit for bit, in any
// length unit the file is written in.
TEST_F(IgesService, AFileReadByTheProgramWaitingForItIsTheKernelsReadingBitForBit)
{
    for (const char* unit : {"MM", "IN", "M"})
    {
        SCOPED_TRACE(unit);
        const std::wstring path = FreshPath("igs");
        {
            IGESControl_Writer writer(unit, 1);
            ASSERT_TRUE(writer.AddShape(Occ(SixteenHolePlate())));
            writer.ComputeModel();
            ASSERT_TRUE(writer.Write(AStringUtil::W2Utf8(path).c_str()));
        }
        const TopoDS_Shape kernel = ReadIges(path);
        ASSERT_FALSE(kernel.IsNull());
        // Read twice under two names: the second read is the program's started after the first.
        for (int read = 0; read < 2; ++read)
        {
            ASSERT_TRUE(WaitsIdle("ZymIgesCheck") || read == 0);
            const std::wstring name = path + L"." + std::to_wstring(read) + L".igs";
            ASSERT_EQ(::link(AStringUtil::W2Utf8(path).c_str(), AStringUtil::W2Utf8(name).c_str()), 0);
            LogCapture log;
            const ShapePtr shape = m_Service->LoadFile(name);
            ASSERT_TRUE(shape) << log.Last();
            EXPECT_TRUE(ExactForm(Occ(shape)) == ExactForm(kernel)) << "read " << read;
        }
    }
}
