// The service "Step": registration, round trips, shapes that are not all solids written whole,
// failed saves that keep the previous file, the header and product, and numbers written alike
// under every locale.
#include "ExchangeTestUtil.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>

#include <locale>
#include <unistd.h>
#include <tuple>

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

class StepParts : public StepService, public ::testing::WithParamInterface<PartCase>
{
};

// What a model read names: its products, in the order of the file, and its file descriptions.
struct Names
{
    std::vector<std::string> products, descriptions;
};

// A file as the kernel's own reader reads it in this process: its roots as one shape, and, with
// `names`, what its model names (read while the reader lives: it clears the model when it ends).
TopoDS_Shape ReadStep(const std::wstring& path, Names* names = nullptr)
{
    STEPControl_Reader reader;
    if (reader.ReadFile(AStringUtil::W2Utf8(path).c_str()) != IFSelect_RetDone)
        return TopoDS_Shape();
    if (names)
    {
        Interface_EntityIterator entities = reader.StepModel()->Entities();
        for (entities.Start(); entities.More(); entities.Next())
        {
            const Handle(StepBasic_Product) product = Handle(StepBasic_Product)::DownCast(entities.Value());
            if (!product.IsNull())
                names->products.push_back(product->Name().IsNull() ? "" : product->Name()->ToCString());
        }
        APIHeaderSection_MakeHeader header(reader.StepModel());
        for (int i = 1; i <= header.NbDescription(); ++i)
            names->descriptions.push_back(header.DescriptionValue(i)->ToCString());
    }
    reader.TransferRoots();
    return reader.OneShape();
}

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

// Solids and closed shells are written as solids; open shells, faces, wires, edges and points as
// they are: no face, edge or point is lost, and nothing is logged.
TEST_P(StepParts, AreWrittenWholeAndReadBackWithEveryFaceAndEdge)
{
    const TopoDS_Shape given = GetParam().make();
    const std::wstring path = FreshPath("step");
    LogCapture log;
    ASSERT_TRUE(m_Service->SaveFile({Wrap(given)}, path)) << log.Last();
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
    EXPECT_TRUE(HoldsAllOf(ReadStep(path), given, Keeps{true, true}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, StepParts, ::testing::ValuesIn(PartShapes()), CaseName());

TEST_F(StepService, ThePartsOfEveryShapeOfTheListGoIntoOneFile)
{
    std::list<ShapePtr> shapes{Box102030()};
    BRep_Builder builder;
    TopoDS_Compound given;
    builder.MakeCompound(given);
    builder.Add(given, Occ(shapes.front()));
    for (const PartCase& c : PartShapes())
    {
        shapes.push_back(Wrap(c.make()));
        builder.Add(given, Occ(shapes.back()));
    }
    const std::wstring path = FreshPath("step");
    LogCapture log;
    ASSERT_TRUE(m_Service->SaveFile(shapes, path));
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
    EXPECT_TRUE(HoldsAllOf(ReadStep(path), given, Keeps{true, true}));
}

// The translator answers done when any part came through; a part it leaves out fails the save,
// which names what would be lost, and the previous file stays.
TEST_F(StepService, APartTheTranslatorCannotWriteFailsTheSaveAndIsNamed)
{
    const std::wstring path = FreshPath("step");
    Write(path, "previous");
    LogCapture log;
    EXPECT_TRUE(RefusedToWrite(m_Service->SaveFile({Wrap(TriangleBesideEdgeWithoutCurve())}, path), log,
                               "STEP", path));
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_NE(log.Last().find(": 1 edge cannot be written and would be lost"), std::string::npos)
        << log.Last();
    EXPECT_EQ(Bytes(path), "previous");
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
// placeholder), no author and no organisation (not the translator's placeholders) and the program
// that wrote it as the originating system; FILE_DESCRIPTION names the program, and the one product
// written, which importers show as the part's name, is named after the file, whatever the shapes
// written.
TEST_F(StepService, HeaderNamesTheFileAndTheProgram)
{
    // The file name, the product's name, the shapes written and the kind they load back as.
    const std::vector<std::tuple<std::string, std::string, std::list<ShapePtr>, TopoShapeType>> cases = {
        {"plate7.step", "plate7", {Box102030()}, TOPO_SOLID},
        {"Bracket, left.stp", "Bracket, left", {Box102030()}, TOPO_SOLID},
        {"v1.2 mixed.step", "v1.2 mixed", {Box102030(), Square(), Wrap(Wireframe())}, TOPO_COMPOUND}};
    for (const auto& c : cases)
    {
        const std::string& name = std::get<0>(c);
        SCOPED_TRACE(name);
        const std::wstring path = m_Folder.WFile(name);
        ASSERT_TRUE(m_Service->SaveFile(std::get<2>(c), path));
        const std::vector<std::string> strings = FileNameStrings(Bytes(path));
        // Name, time stamp, author, organization, preprocessor, originating system, authorization.
        ASSERT_EQ(strings.size(), 7u) << Bytes(path).substr(0, 600);
        EXPECT_EQ(strings[0], name);
        EXPECT_EQ(strings[2], "");
        EXPECT_EQ(strings[3], "");
        EXPECT_EQ(strings[5], "Zymora Component Designer 2012");
        Names names;
        EXPECT_FALSE(ReadStep(path, &names).IsNull());
        EXPECT_EQ(names.products, std::vector<std::string>{std::get<1>(c)});
        EXPECT_EQ(names.descriptions, std::vector<std::string>{"Zymora Component Designer 2012"});
        EXPECT_TRUE(IsValidShape(m_Service->LoadFile(path), std::get<3>(c)));
    }
}

// The checking program waiting for a file builds its translator's tables ahead of it, on a shape of
// its own: what the file gives is the kernel's own reading of it all the same, bit for bit, in any
// length unit the file is written in.
TEST_F(StepService, AFileReadByTheProgramWaitingForItIsTheKernelsReadingBitForBit)
{
    for (const char* unit : {"MM", "IN", "M"})
    {
        SCOPED_TRACE(unit);
        const std::wstring path = FreshPath("step");
        {
            const std::string previous = Interface_Static::CVal("write.step.unit");
            Interface_Static::SetCVal("write.step.unit", unit);
            STEPControl_Writer writer;
            const bool written =
                writer.Transfer(Occ(SixteenHolePlate()), STEPControl_AsIs) == IFSelect_RetDone &&
                writer.Write(AStringUtil::W2Utf8(path).c_str()) == IFSelect_RetDone;
            Interface_Static::SetCVal("write.step.unit", previous.c_str());
            ASSERT_TRUE(written);
        }
        const TopoDS_Shape kernel = ReadStep(path);
        ASSERT_FALSE(kernel.IsNull());
        // Read twice under two names: the second read is the program's started after the first.
        for (int read = 0; read < 2; ++read)
        {
            ASSERT_TRUE(WaitsIdle("ZymStepCheck") || read == 0);
            const std::wstring name = path + L"." + std::to_wstring(read) + L".step";
            ASSERT_EQ(::link(AStringUtil::W2Utf8(path).c_str(), AStringUtil::W2Utf8(name).c_str()), 0);
            LogCapture log;
            const ShapePtr shape = m_Service->LoadFile(name);
            ASSERT_TRUE(shape) << log.Last();
            EXPECT_TRUE(ExactForm(Occ(shape)) == ExactForm(kernel)) << "read " << read;
        }
    }
}
