// Exchange files from outside: empty, cut short, garbled, oversized and special files give a log
// line and no shape through the services "Iges", "Step" and "Stl", never a crash or a hang.
#include "ExchangeTestUtil.h"

#include <ZymTestSupport/ChildPrograms.h>
#include <ZymTestSupport/ForkedChild.h>
#include <ZymTestSupport/RunClock.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <thread>

using namespace ExchangeTest;
using namespace ZymCore;

namespace
{

struct Format
{
    const char* plugin;
    const char* service;
    const char* label; // as the log lines name it
    const char* extension;
};

const Format kIges = {"ZymGeomIges", "Iges", "IGES", "igs"};
const Format kStep = {"ZymGeomStep", "Step", "STEP", "step"};
const Format kStl = {"ZymGeomStl", "Stl", "STL", "stl"};

class UntrustedExchangeFile;

// One file that must not give a shape; `make` writes it (or names it) and gives its path. The log
// line ends with the reason, when the refusal is the service's own (empty: the translator's).
struct HostileCase
{
    std::string name;
    const Format* format;
    std::function<std::wstring(UntrustedExchangeFile&)> make;
    std::string reason;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c)
{
    return out << c.name;
}

std::wstring W(const Format& f)
{
    return AStringUtil::Utf82W(f.service);
}

// The three plug-ins loaded, a folder for the files and the helpers that write them.
class ExchangeFiles : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        for (const Format* f : {&kIges, &kStep, &kStl})
        {
            const std::wstring id = AStringUtil::Utf82W(f->plugin);
            ASSERT_NE(ZymTest::RegisterTestPlugin(id, f->plugin), nullptr);
            ASSERT_TRUE(ADllManager::Instance().LoadDll(id));
        }
    }

    std::shared_ptr<ABrepFileService> Service(const Format& f) const
    {
        return ABrepFileServiceManager::Instance().GetObject(W(f));
    }
    std::wstring Path(const std::string& leaf) const { return m_Folder.WFile(leaf); }
    std::wstring WriteFile(const std::string& leaf, const std::string& bytes) const
    {
        const std::wstring path = Path(leaf);
        ZymTest::WriteFileBytes(AStringUtil::W2Utf8(path), std::vector<char>(bytes.begin(), bytes.end()));
        return path;
    }
    // The bytes of a good file of the format: the shape (a box unless given) written by its own service.
    std::string GoodFile(const Format& f, const ShapePtr& shape = Box102030()) const
    {
        const std::wstring path = Path(std::string("good.") + f.extension);
        if (!Service(f)->SaveFile({shape}, path))
            return std::string();
        const std::vector<char> bytes = ZymTest::ReadFileBytes(AStringUtil::W2Utf8(path));
        ::unlink(AStringUtil::W2Utf8(path).c_str());
        return std::string(bytes.begin(), bytes.end());
    }
    // A file of that many bytes, all but the head unwritten (a sparse file).
    std::wstring SparseFile(const std::string& leaf, const std::string& head, uint64_t size) const
    {
        const std::wstring path = WriteFile(leaf, head);
        return ::truncate(AStringUtil::W2Utf8(path).c_str(), static_cast<off_t>(size)) == 0 ? path : L"";
    }

    TempFolder m_Folder;
};

class UntrustedExchangeFile : public ExchangeFiles, public ::testing::WithParamInterface<HostileCase>
{
};

std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// A binary STL header: 80 bytes of text and the little-endian triangle count.
std::string StlHeader(uint32_t count)
{
    std::string header(80, ' ');
    header.replace(0, 11, "binary mesh");
    for (int i = 0; i < 4; ++i)
        header += static_cast<char>((count >> (8 * i)) & 0xFF);
    return header;
}

// A text STL file of one triangle with the given first coordinate.
std::string StlText(const std::string& x)
{
    return "solid t\n facet normal 0 0 1\n  outer loop\n   vertex " + x +
           " 0 0\n   vertex 1 0 0\n   vertex 0 1 0\n  endloop\n endfacet\nendsolid t\n";
}

const uint64_t kCap = static_cast<uint64_t>(512) << 20;
const uint32_t kStlTriangleCap = 200000;

const std::string kMismatch = "the length of the binary file does not match its triangle count";
// The cap is the program's own, and the refusal says so.
const std::string kTooMany = "the file holds 200001 triangles, and this program reads at most 200000 from "
                             "one STL file: the translator builds a face for each triangle and sews them "
                             "all";
const std::string kNoTriangle = "the file holds no triangle";

// A binary STL file of a closed torus of 2 n² triangles, as a mesh made elsewhere gives it.
std::string StlTorus(int n)
{
    std::string bytes = StlHeader(static_cast<uint32_t>(2 * n * n));
    const auto point = [n](int i, int j, float* at)
    {
        const double u = 2 * M_PI * (i % n) / n, v = 2 * M_PI * (j % n) / n;
        at[0] = static_cast<float>((10 + 3 * std::cos(v)) * std::cos(u));
        at[1] = static_cast<float>((10 + 3 * std::cos(v)) * std::sin(u));
        at[2] = static_cast<float>(3 * std::sin(v));
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            float corners[4][3];
            point(i, j, corners[0]);
            point(i + 1, j, corners[1]);
            point(i + 1, j + 1, corners[2]);
            point(i, j + 1, corners[3]);
            static const int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const int* triangle : kTriangles)
            {
                std::string facet(50, '\0');
                for (int k = 0; k < 3; ++k)
                    std::memcpy(&facet[12 + 12 * k], corners[triangle[k]], 12);
                bytes += facet;
            }
        }
    return bytes;
}

// A STEP file of one product whose shape is given by `items` (entities #13 and on, the
// representation's items first), in the context #12.
std::string StepOfItems(const std::string& items)
{
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('a part given as triangles'),'2;1');\n"
           "FILE_NAME('part.step','2026-01-01T00:00:00',(''),(''),'','','');\n"
           "FILE_SCHEMA(('AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }'));\n"
           "ENDSEC;\nDATA;\n"
           "#1=APPLICATION_CONTEXT('managed model based 3d engineering');\n"
           "#2=PRODUCT_CONTEXT('',#1,'mechanical');\n"
           "#3=PRODUCT('part','part','',(#2));\n"
           "#4=PRODUCT_DEFINITION_FORMATION('','',#3);\n"
           "#5=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
           "#6=PRODUCT_DEFINITION('design','',#4,#5);\n"
           "#7=PRODUCT_DEFINITION_SHAPE('','',#6);\n"
           "#8=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
           "#9=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));\n"
           "#10=(NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT());\n"
           "#11=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#8,'distance_accuracy_value','');\n"
           "#12=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#11))"
           "GLOBAL_UNIT_ASSIGNED_CONTEXT((#8,#9,#10))REPRESENTATION_CONTEXT('',''));\n" +
           items + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// A tetrahedron 10 mm high given only as the tessellated faces `faces` (#14 and on) of a
// tessellated shell, the product's only representation.
std::string StepTessellated(const std::string& faces, const std::string& shellItems)
{
    return StepOfItems("#13=COORDINATES_LIST('',4,((0.,0.,0.),(10.,0.,0.),(0.,10.,0.),(0.,0.,10.)));\n" +
                       faces + "#20=TESSELLATED_SHELL('',(" + shellItems +
                       "),$);\n"
                       "#21=TESSELLATED_SHAPE_REPRESENTATION('',(#20),#12);\n"
                       "#22=SHAPE_DEFINITION_REPRESENTATION(#7,#21);\n");
}

const std::string kTessellated = "the file holds only tessellated faces, which this reader does not read";

// One line of an IGES file: 72 columns of `data`, the section's letter and the line's number.
std::string IgesLine(const std::string& data, char section, int number)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d\n", section, number);
    return data + std::string(72 - std::min<size_t>(72, data.size()), ' ') + tail;
}

// An IGES file of one entity of the type, with the parameters given (at most 64 characters).
std::string IgesOfOneEntity(int type, const std::string& parameters)
{
    char line[96];
    std::string text =
        IgesLine("one entity", 'S', 1) +
        IgesLine("1H,,1H;,4Hpart,8Hpart.igs,4Hpart,4Hpart,32,38,6,308,15,4Hpart,1.,2,2HMM,1,1.,", 'G', 1) +
        IgesLine("15H20260101.000000,1.E-06,1.,4Hpart,4Hpart,11,0,15H20260101.000000;", 'G', 2);
    std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", type, 1, 0, 0, 0, 0, 0, 0, "00000000");
    text += IgesLine(line, 'D', 1);
    std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", type, 0, 0, 1, 0, "", "", "", 0);
    text += IgesLine(line, 'D', 2);
    std::snprintf(line, sizeof line, "%-64s%8d", parameters.c_str(), 1);
    text += IgesLine(line, 'P', 1);
    std::snprintf(line, sizeof line, "S%7dG%7dD%7dP%7d", 1, 2, 2, 1);
    return text + IgesLine(line, 'T', 1);
}

std::vector<HostileCase> HostileCases()
{
    typedef UntrustedExchangeFile T;
    std::vector<HostileCase> cases;
    for (const Format* f : {&kIges, &kStep, &kStl})
    {
        const std::string prefix = f->service;
        const std::string leaf = std::string("file.") + f->extension;
        const bool stl = f == &kStl;
        cases.push_back(
            {prefix + "Empty", f, [leaf](T& t) { return t.WriteFile(leaf, ""); }, "the file is empty"});
        // STL files with bytes above '~' are binary, and the count in their header is checked first.
        cases.push_back({prefix + "RandomBytes", f,
                         [leaf](T& t) { return t.WriteFile(leaf, RandomBytes(4000, 11)); },
                         stl ? kMismatch : "not a readable file of the format"});
        cases.push_back({prefix + "Folder", f, [](T& t) { return AStringUtil::Utf82W(t.m_Folder.Path()); },
                         "not a regular file"});
        cases.push_back({prefix + "Fifo", f,
                         [leaf](T& t)
                         {
                             const std::wstring path = t.Path(leaf);
                             return ::mkfifo(AStringUtil::W2Utf8(path).c_str(), 0600) == 0 ? path : L"";
                         },
                         "not a regular file"});
        cases.push_back(
            {prefix + "DevZero", f, [](T&) { return std::wstring(L"/dev/zero"); }, "not a regular file"});
        cases.push_back({prefix + "LargerThan512MiB", f,
                         [f, leaf](T& t) { return t.SparseFile(leaf, t.GoodFile(*f), kCap + 1); },
                         "larger than 512 MiB"});
        cases.push_back({prefix + "Missing", f, [leaf](T& t) { return t.Path(leaf); }, "no such file"});
    }
    // What the translators make of the rest is theirs to say.
    cases.push_back({"IgesCutMidFile", &kIges,
                     [](T& t)
                     {
                         const std::string good = t.GoodFile(kIges);
                         return t.WriteFile("cut.igs", good.substr(0, good.size() / 2));
                     },
                     ""});
    cases.push_back({"StepCutMidFile", &kStep,
                     [](T& t)
                     {
                         const std::string good = t.GoodFile(kStep);
                         return t.WriteFile("cut.step", good.substr(0, good.size() / 2));
                     },
                     ""});
    // Numbers beyond the range of double read as infinite coordinates.
    cases.push_back({"StepInfiniteCoordinates", &kStep,
                     [](T& t)
                     {
                         std::string text = t.GoodFile(kStep);
                         for (size_t at = text.find("20."); at != std::string::npos;
                              at = text.find("20.", at))
                             text.replace(at, 3, "1.E999");
                         return t.WriteFile("inf.step", text);
                     },
                     ""});
    // Found by fuzzing: files the translators crash on, refused because their checker died.
    const std::string kCrashed = "the translator fails on it";
    cases.push_back({"StepVectorWithoutDirection", &kStep,
                     [](T& t)
                     {
                         // The direction of a line's vector given an unknown entity type.
                         std::string text = t.GoodFile(kStep, ABrepTools::MakeCylinder(O, Y, 5, 12, 90));
                         const size_t vector = text.find("VECTOR('',#");
                         if (vector == std::string::npos)
                             return std::wstring();
                         const std::string direction =
                             "#" + std::to_string(std::atoi(text.c_str() + vector + 11)) + " = DIRECTION";
                         const size_t at = text.find(direction);
                         if (at == std::string::npos)
                             return std::wstring();
                         text.replace(at + direction.size() - 9, 9, "DIRXECTION");
                         return t.WriteFile("vector.step", text);
                     },
                     kCrashed});
    cases.push_back({"IgesCurveOnSurfaceWithoutCurve", &kIges,
                     [](T& t)
                     {
                         // The directory entry of the composite curve that a curve on the sphere's
                         // surface names, garbled.
                         std::string text = t.GoodFile(kIges, ABrepTools::MakeSphere(O, 3));
                         const size_t entry = text.find("\n     102 ");
                         if (entry == std::string::npos)
                             return std::wstring();
                         text.insert(entry + 1 + 23, "(");
                         return t.WriteFile("curve.igs", text);
                     },
                     kCrashed});
    cases.push_back({"StlTruncatedBinary", &kStl,
                     [](T& t)
                     {
                         const std::string good = t.GoodFile(kStl);
                         return t.WriteFile("cut.stl", good.substr(0, 84 + 50 * 5 + 17));
                     },
                     kMismatch});
    cases.push_back({"StlCountAllOnes", &kStl,
                     [](T& t)
                     { return t.WriteFile("count.stl", StlHeader(0xFFFFFFFFu) + std::string(50, '\x7f')); },
                     kMismatch});
    cases.push_back({"StlBinaryPastTheTriangleCap", &kStl,
                     [](T& t)
                     {
                         return t.SparseFile("many.stl",
                                             StlHeader(kStlTriangleCap + 1) + std::string(50, '\xff'),
                                             84 + 50 * static_cast<uint64_t>(kStlTriangleCap + 1));
                     },
                     kTooMany});
    // The text reader takes a line whose first word starts with "facet", in any case.
    const std::vector<std::pair<std::string, std::string>> facetLines = {
        {"", "facet\n"}, {"UpperCase", " FACET NORMAL 0 0 1\n"}, {"MixedCase", "\tFacet\n"}};
    for (const auto& line : facetLines)
        cases.push_back({"StlTextPastTheTriangleCap" + line.first, &kStl,
                         [line](T& t)
                         {
                             std::string text = "solid many\n";
                             for (uint32_t i = 0; i <= kStlTriangleCap; ++i)
                                 text += line.second;
                             return t.WriteFile("many-text.stl", text);
                         },
                         kTooMany});
    // Files of the format that hold no facet, and text that is no STL file at all.
    cases.push_back({"StlBinaryCountZero", &kStl, [](T& t) { return t.WriteFile("zero.stl", StlHeader(0)); },
                     kNoTriangle});
    cases.push_back({"StlBinaryCountZeroHeaderAboveTilde", &kStl,
                     [](T& t)
                     {
                         std::string header = StlHeader(0);
                         header.replace(0, 4, "\xff\xfe\x80\x81");
                         return t.WriteFile("zero-high.stl", header);
                     },
                     kNoTriangle});
    cases.push_back({"StlTextSolidWithoutFacet", &kStl,
                     [](T& t) { return t.WriteFile("solid.stl", "solid empty\nendsolid empty\n"); },
                     kNoTriangle});
    cases.push_back({"StlTextUpperCaseSolidWithoutFacet", &kStl,
                     [](T& t) { return t.WriteFile("solid-upper.stl", "\r\n  SOLID\r\nENDSOLID\r\n"); },
                     kNoTriangle});
    cases.push_back({"StlTextThatIsNoStl", &kStl,
                     [](T& t) { return t.WriteFile("words.stl", "a list of words\nand no facet\n"); },
                     "not a readable file of the format"});
    cases.push_back({"StlTextNan", &kStl, [](T& t) { return t.WriteFile("nan.stl", StlText("nan")); }, ""});
    // The translator raises on the point at infinity.
    cases.push_back(
        {"StlTextInfinity", &kStl, [](T& t) { return t.WriteFile("inf.stl", StlText("1e999")); }, ""});
    cases.push_back({"StlBinaryNan", &kStl,
                     [](T& t)
                     {
                         std::string facet(50, '\0');
                         const float values[12] = {0, 0, 1, std::nanf(""), 0, 0, 1, 0, 0, 0, 1, 0};
                         std::memcpy(&facet[0], values, sizeof values);
                         return t.WriteFile("nan-binary.stl", StlHeader(1) + facet);
                     },
                     "a facet holds a number that is not finite"});
    // Found by fuzzing: the translator hangs on a binary file with an infinite corner among others.
    cases.push_back({"StlBinaryInfiniteCorner", &kStl,
                     [](T& t)
                     {
                         std::string facets;
                         for (int i = 0; i < 64; ++i)
                         {
                             std::string facet(50, '\0');
                             const float corner = i == 40 ? std::numeric_limits<float>::infinity() : float(i);
                             const float values[12] = {0, 0, 1, 0, 0, 0, 1, corner, 0, 0, 1, 5};
                             std::memcpy(&facet[0], values, sizeof values);
                             facets += facet;
                         }
                         return t.WriteFile("inf-binary.stl", StlHeader(64) + facets);
                     },
                     "a facet holds a number that is not finite"});
    // Found by fuzzing: 64 triangles of a cylinder, some corners garbled into tiny and huge
    // numbers, that the translator sews for hours. The checker is stopped at its deadline, here
    // shortened.
    cases.push_back({"StlSewingThatDoesNotEnd", &kStl,
                     [](T& t)
                     {
                         const std::vector<char> bytes =
                             ZymTest::ReadFileBytes(ZymTest::GoldenPath("sewing-hang.stl"));
                         ::setenv("ZYM_EXCHANGE_CHECK_SECONDS", "2", 1);
                         return t.WriteFile("sewing.stl", std::string(bytes.begin(), bytes.end()));
                     },
                     "the file holds more than this reader can build in 2 s"});
    // AP242 files whose only shape is tessellated, which this reader does not know, and one with
    // no shape at all.
    cases.push_back({"StepOnlyComplexTriangulatedFaces", &kStep,
                     [](T& t)
                     {
                         // The base as a strip, the sides as a fan around the apex.
                         return t.WriteFile("complex-triangulated.step",
                                            StepTessellated("#14=COMPLEX_TRIANGULATED_FACE('',#13,4,(),$,(),"
                                                            "((1,3,2)),((4,1,2,3,1)));\n",
                                                            "#14"));
                     },
                     kTessellated});
    cases.push_back({"StepOnlyTriangulatedFaces", &kStep,
                     [](T& t)
                     {
                         return t.WriteFile("triangulated.step",
                                            StepTessellated("#14=TRIANGULATED_FACE('',#13,4,(),$,(),"
                                                            "((1,3,2),(1,2,4)));\n"
                                                            "#15=TRIANGULATED_FACE('',#13,4,(),$,(),"
                                                            "((2,3,4),(3,1,4)));\n",
                                                            "#14,#15"));
                     },
                     kTessellated});
    cases.push_back({"StepProductWithoutShape", &kStep,
                     [](T& t) { return t.WriteFile("no-shape.step", StepOfItems("")); },
                     "the file holds no shape"});
    // An IGES file whose one entity, a colour, is no shape.
    cases.push_back({"IgesColourWithoutShape", &kIges,
                     [](T& t)
                     { return t.WriteFile("no-shape.igs", IgesOfOneEntity(314, "314,50.,50.,50.;")); },
                     "the file holds no shape"});
    return cases;
}

} // namespace

TEST_P(UntrustedExchangeFile, GivesNoShapeAndALogLine)
{
    const HostileCase& c = GetParam();
    const std::shared_ptr<ABrepFileService> service = Service(*c.format);
    ASSERT_TRUE(service);
    const std::wstring path = c.make(*this);
    ASSERT_FALSE(path.empty());
    LogCapture log;
    const ShapePtr shape = service->LoadFile(path);
    ::unsetenv("ZYM_EXCHANGE_CHECK_SECONDS");
    ASSERT_TRUE(RefusedToRead(shape, log, c.format->label, path));
    const std::string& line = log.Messages()[0];
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), c.reason.size())), c.reason) << line;
}

INSTANTIATE_TEST_SUITE_P(Files, UntrustedExchangeFile, ::testing::ValuesIn(HostileCases()), CaseName());

// A valid closed mesh, well under the triangle cap, that the translator cannot build in the read's
// time: the read ends at that time, and its refusal names it.
TEST_F(UntrustedExchangeFile, AnStlFileBeyondTheReadTimeWaitsNoLongerThanTheTimeItsRefusalNames)
{
    const std::wstring path = WriteFile("torus.stl", StlTorus(122));
    ASSERT_FALSE(path.empty());
    ::setenv("ZYM_EXCHANGE_CHECK_SECONDS", "1", 1);
    LogCapture log;
    ZymTest::RunClock clock;
    const ShapePtr shape = Service(kStl)->LoadFile(path);
    clock.Stop();
    ::unsetenv("ZYM_EXCHANGE_CHECK_SECONDS");
    ASSERT_TRUE(RefusedToRead(shape, log, "STL", path));
    EXPECT_EQ(log.Messages()[0], "Cannot read the STL file " + AStringUtil::W2Utf8(path) +
                                     ": the file holds more than this reader can build in 1 s");
    // Beyond the second, only the start and end of the checking program, on a loaded machine.
    EXPECT_GE(clock.Seconds(), 1.0);
    EXPECT_LT(clock.Seconds(), 1.0 + clock.Margin(9.0));
}

// The empty result of a read that found nothing, saved again (alone, twice, or beside a handle that
// holds no shape), is a failed save of nothing to write: one line that names the save, and the
// previous file stays. An empty entry among shapes still raises its assertion (each service's tests).
TEST_F(UntrustedExchangeFile, TheEmptyResultOfAReadSavedIsOneLineNamingTheSave)
{
    for (const Format* f : {&kIges, &kStep, &kStl})
    {
        SCOPED_TRACE(f->service);
        ShapePtr nothing;
        {
            LogCapture log;
            nothing = Service(*f)->LoadFile(Path(std::string("missing.") + f->extension));
            ASSERT_FALSE(nothing);
        }
        const std::vector<std::pair<const char*, std::list<ShapePtr>>> lists = {
            {"alone", {nothing}},
            {"twice", {nothing, nothing}},
            {"beside a handle of no shape", {nothing, std::make_shared<ATopoShape>()}}};
        for (const auto& list : lists)
        {
            SCOPED_TRACE(list.first);
            const std::wstring path = WriteFile(std::string("previous.") + f->extension, "previous");
            LogCapture log;
            EXPECT_FALSE(Service(*f)->SaveFile(list.second, path));
            EXPECT_EQ(log.Messages(),
                      std::vector<std::string>{std::string("Cannot write the ") + f->label + " file " +
                                               AStringUtil::W2Utf8(path) + ": nothing to write"});
            const std::vector<char> bytes = ZymTest::ReadFileBytes(AStringUtil::W2Utf8(path));
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "previous");
        }
    }
}

namespace
{

// A read or a save a host makes before and after it closes its descriptors; the numbers it then opens
// other files on, or none.
struct ClosingHostCase
{
    const char* name;
    const Format* format;
    bool save;
    int faces;         // read back: the faces of the box
    bool takesNumbers; // the host opens files on the numbers it closed
};

std::ostream& operator<<(std::ostream& out, const ClosingHostCase& c)
{
    return out << c.name;
}

const ClosingHostCase kClosingHostCases[] = {
    {"StepRead", &kStep, false, 6, false},
    {"IgesRead", &kIges, false, 6, false},
    {"StlRead", &kStl, false, 12, false},
    {"StlSave", &kStl, true, 0, false},
    {"StepReadNumbersTaken", &kStep, false, 6, true},
    {"IgesReadNumbersTaken", &kIges, false, 6, true},
    {"StlReadNumbersTaken", &kStl, false, 12, true},
    {"StlSaveNumbersTaken", &kStl, true, 0, true},
};

// The names of the programs the services start, as the system lists a process.
const char* const kServicePrograms[] = {"ZymStepCheck", "ZymIgesCheck", "ZymStlCheck", "ZymStlMesh"};

class ClosingHost : public ExchangeFiles, public ::testing::WithParamInterface<ClosingHostCase>
{
};

} // namespace

// A host that closes every descriptor from 3 up (as daemons and some plug-in hosts do: here as it
// starts, and again after a read or a save) closes the channel to the program that waits for the next
// file or mesh, and may then open its own files on those numbers: the next reads of the same sound file
// give its shape, the next saves write their file, nothing is logged, and the host's own files stay
// open. The host is a forked child of the test; the programs it started end with it.
TEST_P(ClosingHost, ReadsAndSavesAfterItClosedItsDescriptors)
{
    const ClosingHostCase& c = GetParam();
    const std::shared_ptr<ABrepFileService> service = Service(*c.format);
    ASSERT_TRUE(service);
    const std::string extension = c.format->extension;
    // One sound file under three names: a name read once gives its first shape to every later read.
    std::wstring paths[3];
    for (int i = 0; i < 3; ++i)
        paths[i] = Path(std::string(c.name) + std::to_string(i) + "." + extension);
    const std::string listed = AStringUtil::W2Utf8(Path(std::string(c.name) + "-programs.txt"));
    const std::string end = ZymTest::RunForked(
        [&]
        {
            LogCapture log;
            const auto works = [&](const std::wstring& path)
            {
                log.Clear();
                bool done;
                if (c.save)
                    done = service->SaveFile({Box102030()}, path) &&
                           ZymTest::ReadFileBytes(AStringUtil::W2Utf8(path)).size() == 84u + 50u * 12u;
                else
                {
                    const ShapePtr shape = service->LoadFile(path);
                    done = shape && CountOf(shape, TopAbs_FACE) == c.faces;
                }
                if (!done || !log.Messages().empty())
                    std::fprintf(stderr, "%s: %s\n", AStringUtil::W2Utf8(path).c_str(), log.Last().c_str());
                return done && log.Messages().empty();
            };
            // The host closes its descriptors as it starts, too.
            ::close_range(3, ~0U, 0);
            // The host writes the file itself: the kernel's thread pool, which an STL save starts, is
            // not one a forked process can end with.
            if (!c.save)
            {
                if (!service->SaveFile({Box102030()}, paths[0]))
                    return 7;
                for (int i = 1; i < 3; ++i)
                    if (::link(AStringUtil::W2Utf8(paths[0]).c_str(),
                               AStringUtil::W2Utf8(paths[i]).c_str()) != 0)
                        return 8;
            }
            if (!works(paths[0]))
                return 1;
            ::close_range(3, ~0U, 0);
            std::optional<ZymTest::HostFiles> hostFiles;
            if (c.takesNumbers && !hostFiles.emplace().Opened())
                return 2;
            for (int i = 1; i < 3; ++i)
                if (!works(paths[i]))
                    return 2 + i;
            if (hostFiles && !hostFiles->Kept())
                return 5;
            std::ofstream programs(listed);
            for (const char* name : kServicePrograms)
                for (const ZymTest::ChildProgram& program : ZymTest::ChildPrograms(name))
                    programs << program.pid << " " << program.name << "\n";
            return programs.flush() ? 0 : 6;
        },
        120);
    EXPECT_EQ(end, "exit 0");
    // No program the host started outlives it.
    std::ifstream programs(listed);
    pid_t pid;
    std::string name;
    while (programs >> pid >> name)
    {
        bool ended = false;
        for (int i = 0; i < 1000 && !ended; ++i)
        {
            const ZymTest::ChildProgram program = ZymTest::ListedProgram(pid);
            ended = program.state == 0 || program.state == 'Z' || program.name != name;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(ended) << name << " " << pid;
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, ClosingHost, ::testing::ValuesIn(kClosingHostCases), CaseName());
