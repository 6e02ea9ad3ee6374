// The built program as a user meets it, started as a child process with a step file: the default box
// drawn, its width changed in the script and run with F5, STL export through the Export drop-down
// clicked through the X server, Save As, close and reopen, the frame read back from the X server; a
// component whose parameters repeat a caption; and a corrupt document named on the command line.
#include "ProgramRun.h"
#include "UICoreTestUtil.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymTestSupport/TestPlugin.h>

#include <wx/image.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

namespace
{

using namespace ZymSmokeTest;

// The script of a new component and the same box made 160 wide.
const char* const kOldSize = "Vector3(100,100,100)";
const char* const kNewSize = "Vector3(160,100,100)";

// A component document read back as the program reads it.
class ReadDocument : public ZymCore::AuEditDocument
{
public:
    bool Read(const std::string& path) { return DoOpenDocument(wxString::FromUTF8(path)); }
    bool Write(const std::string& path) { return DoSaveDocument(wxString::FromUTF8(path)); }
};

struct Extent
{
    double min[3] = {1e300, 1e300, 1e300};
    double max[3] = {-1e300, -1e300, -1e300};
};

// The vertices' extent of a binary STL file: its size must be 84 bytes and 50 per triangle.
::testing::AssertionResult BinaryStlExtent(const std::vector<char>& bytes, Extent& extent)
{
    if (bytes.size() < 84)
        return ::testing::AssertionFailure() << bytes.size() << " bytes";
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    if (count == 0 || bytes.size() != 84 + 50 * uint64_t(count))
        return ::testing::AssertionFailure() << count << " triangles in " << bytes.size() << " bytes";
    for (uint32_t t = 0; t < count; ++t)
        for (int v = 0; v < 3; ++v)
            for (int axis = 0; axis < 3; ++axis)
            {
                float value = 0;
                std::memcpy(&value, bytes.data() + 84 + 50 * t + 12 + 12 * v + 4 * axis, 4);
                extent.min[axis] = std::min(extent.min[axis], double(value));
                extent.max[axis] = std::max(extent.max[axis], double(value));
            }
    return ::testing::AssertionSuccess();
}

// The number after `prefix` on the line of the program's output that starts with it.
std::vector<std::string> LineWords(const std::string& out, const std::string& prefix)
{
    const size_t at = out.find(prefix);
    if (at == std::string::npos)
        return {};
    std::istringstream line(out.substr(at + prefix.size(), out.find('\n', at) - at - prefix.size()));
    std::vector<std::string> words;
    for (std::string word; line >> word;)
        words.push_back(word);
    return words;
}

class Smoke : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { wxInitAllImageHandlers(); }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display for the program";
    }
};

TEST_F(Smoke, DefaultBoxIsEditedRunExportedSavedReopenedAndDrawn)
{
    ProgramRun program;
    const std::string stl = program.File("box.stl");
    const std::string component = program.File("box.zcmp");
    const std::string capture = program.File("frame.png");
    const std::string steps = program.WriteSteps(
        {"timeout 60", "window-size 1200 800", "wait-drawn 30",
         std::string("script-replace ") + kOldSize + " " + kNewSize, "key F5", "answer-file " + stl,
         "click-ribbon export arrow", "choose-menu STL...", "answer-file " + component, "command save-as",
         "command close", "answer-file " + component, "command open", "wait-drawn 30", "expect-same-document",
         "capture " + capture, "quit"});
    const RunResult run = program.Start({"--ui-test", steps}, 90);
    ASSERT_TRUE(run.exited && run.status == 0) << Describe(run);
    EXPECT_EQ(run.err.find("FAILED"), std::string::npos) << Describe(run);
    EXPECT_NE(run.out.find("ui-test: passed"), std::string::npos) << Describe(run);
    const std::vector<std::string> firstFrame = LineWords(run.out, "ui-test: first frame ");
    ASSERT_FALSE(firstFrame.empty()) << Describe(run);
    std::cout << "start to first frame: " << firstFrame[0] << " s; whole run " << run.seconds << " s\n";
    RecordProperty("first_frame_seconds", firstFrame[0]);

    // The STL is binary and holds the 160-wide box, by its own bytes and read back through "Stl".
    Extent extent;
    ASSERT_TRUE(BinaryStlExtent(ZymTest::ReadFileBytes(stl), extent));
    const double expected[3] = {160, 100, 100};
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(extent.min[axis], 0, 1e-3) << axis;
        EXPECT_NEAR(extent.max[axis], expected[axis], 1e-3) << axis;
    }
    ASSERT_NE(ZymTest::RegisterTestPlugin(L"ZymGeomStl", "ZymGeomStl"), nullptr);
    ASSERT_TRUE(ZymCore::ADllManager::Instance().LoadDll(L"ZymGeomStl"));
    const std::shared_ptr<ZymCore::ABrepFileService> service =
        ZymCore::ABrepFileServiceManager::Instance().GetObject(L"Stl");
    ASSERT_TRUE(service);
    const std::shared_ptr<ZymCore::ATopoShape> shape = service->LoadFile(ZymCore::AStringUtil::Utf82W(stl));
    ASSERT_TRUE(shape);
    const AMath::AxisAlignedBox box = shape->GetBBox();
    EXPECT_NEAR(box.getMaximum().x - box.getMinimum().x, 160, 1e-3);
    EXPECT_NEAR(box.getMaximum().y - box.getMinimum().y, 100, 1e-3);
    EXPECT_NEAR(box.getMaximum().z - box.getMinimum().z, 100, 1e-3);

    // The saved component holds the edited script, the ids the program reported and the elements
    // they name.
    const std::vector<std::string> saved = LineWords(run.out, "ui-test: saved " + component);
    ASSERT_EQ(saved.size(), 4u) << Describe(run);
    ReadDocument document;
    ASSERT_TRUE(document.Read(component));
    std::string script = ZymCore::AStringUtil::W2Utf8(document.m_ScriptText);
    EXPECT_NE(script.find(kNewSize), std::string::npos) << script;
    EXPECT_EQ(script.find(kOldSize), std::string::npos) << script;
    EXPECT_EQ(std::to_string(document.m_TypeElementId), saved[1]);
    EXPECT_EQ(std::to_string(document.m_InstanceId), saved[3]);
    const auto type = std::dynamic_pointer_cast<ZymCore::AProceduralElement>(
        document.GetDocument()->FindElement(ZymCore::AObjectId(document.m_TypeElementId)));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetGeometryScript()->m_Content, document.m_ScriptText);
    const auto instance = std::dynamic_pointer_cast<ZymCore::AGeometryInstanceElement>(
        document.GetDocument()->FindElement(ZymCore::AObjectId(document.m_InstanceId)));
    ASSERT_TRUE(instance);
    EXPECT_EQ(long(instance->GetTypeElementId()), document.m_TypeElementId);

    // The frame as the X server shows it: near the golden image at a quarter of its size, and the
    // 3D view showing the box in its grey, 1.6 times as wide as deep.
    wxImage frame;
    ASSERT_TRUE(frame.LoadFile(wxString::FromUTF8(capture), wxBITMAP_TYPE_PNG));
    const std::vector<std::string> view = LineWords(run.out, "ui-test: capture " + capture + " view");
    ASSERT_EQ(view.size(), 4u) << Describe(run);
    const wxRect rect(std::stoi(view[0]), std::stoi(view[1]), std::stoi(view[2]), std::stoi(view[3]));
    ASSERT_TRUE(wxRect(frame.GetSize()).Contains(rect)) << "view " << rect.x << "," << rect.y;
    int boxPixels = 0;
    wxRect boxRect;
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x)
        {
            const int r = frame.GetRed(x, y);
            const int g = frame.GetGreen(x, y);
            const int b = frame.GetBlue(x, y);
            if (std::abs(r - 128) <= 12 && std::abs(g - 128) <= 12 && std::abs(b - 128) <= 12)
            {
                boxRect = boxPixels++ ? boxRect.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
            }
        }
    ASSERT_GT(boxPixels, 2000) << "the box's grey is not in the 3D view";
    EXPECT_NEAR(double(boxRect.width) / boxRect.height, 1.6, 0.1) << boxRect.width << "x" << boxRect.height;
    EXPECT_GT(boxPixels, boxRect.width * boxRect.height * 8 / 10);
    ZymUITest::ExpectImageNear(
        frame.Scale(frame.GetWidth() / 4, frame.GetHeight() / 4, wxIMAGE_QUALITY_BOX_AVERAGE),
        ZymTest::GoldenPath("smoke_frame.png"), 24);
    EXPECT_EQ(program.CrashTraces(), "");
}

// Each Export item chosen once, from the drop-down's arrow or its main part, asks once and writes its
// file: the runner's dialogs run the event loop while open, and a second dialog would find no answer.
// The STL, STEP and IGES files hold the plate the script was changed to, read back through the
// program's own services; the STEP and IGES headers name the file and the program.
TEST_F(Smoke, EachExportChosenOnceWritesOneFileThatReadsBack)
{
    ProgramRun program;
    const std::map<std::string, std::string> files = {{"Stl", program.File("plate.stl")},
                                                      {"Step", program.File("plate.step")},
                                                      {"Iges", program.File("plate.iges")},
                                                      {"Model", program.File("plate.zsmm")}};
    const std::string steps = program.WriteSteps(
        {"timeout 90", "window-size 1200 800", "wait-drawn 30",
         std::string("script-replace ") + kOldSize + " Vector3(300,80,10)", "key F5",
         "answer-file " + files.at("Stl"), "click-ribbon export arrow", "choose-menu STL...",
         "answer-file " + files.at("Step"), "click-ribbon export main", "choose-menu STEP...",
         "answer-file " + files.at("Iges"), "click-ribbon export arrow", "choose-menu IGES...",
         "answer-file " + files.at("Model"), "click-ribbon export main", "choose-menu Smart Model",
         "answer-prompt no", "quit"});
    const RunResult run = program.Start({"--ui-test", steps}, 120);
    ASSERT_TRUE(run.exited && run.status == 0) << Describe(run);
    EXPECT_NE(run.out.find("ui-test: passed"), std::string::npos) << Describe(run);
    size_t dialogs = 0;
    for (size_t at = run.out.find("file dialog "); at != std::string::npos;
         at = run.out.find("file dialog ", at + 1))
        ++dialogs;
    EXPECT_EQ(dialogs, files.size()) << Describe(run);
    EXPECT_TRUE(std::filesystem::is_regular_file(files.at("Model")));

    for (const char* format : {"Stl", "Step", "Iges"})
    {
        SCOPED_TRACE(format);
        const std::string module = std::string("ZymGeom") + format;
        ASSERT_NE(ZymTest::RegisterTestPlugin(ZymCore::AStringUtil::Utf82W(module), module), nullptr);
        ASSERT_TRUE(ZymCore::ADllManager::Instance().LoadDll(ZymCore::AStringUtil::Utf82W(module)));
        const std::shared_ptr<ZymCore::ABrepFileService> service =
            ZymCore::ABrepFileServiceManager::Instance().GetObject(ZymCore::AStringUtil::Utf82W(format));
        ASSERT_TRUE(service);
        const std::shared_ptr<ZymCore::ATopoShape> shape =
            service->LoadFile(ZymCore::AStringUtil::Utf82W(files.at(format)));
        ASSERT_TRUE(shape);
        const AMath::AxisAlignedBox box = shape->GetBBox();
        const double expected[3] = {300, 80, 10};
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(box.getMaximum()[axis] - box.getMinimum()[axis], expected[axis], 1e-3) << axis;
        if (std::string(format) == "Stl")
            continue;
        const std::vector<char> bytes = ZymTest::ReadFileBytes(files.at(format));
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find(std::string(format) == "Step" ? "FILE_NAME('plate.step'" : "10Hplate.iges,"),
                  std::string::npos)
            << text.substr(0, 800);
        EXPECT_NE(text.find("Zymora Component Designer 2012"), std::string::npos);
    }
    EXPECT_EQ(program.CrashTraces(), "");
}

// Captions repeat among a component's parameters and the Foundation rows: the grid shows them all, with
// no assertion and no dialog.
TEST_F(Smoke, ComponentWhoseParametersRepeatACaptionOpensQuietly)
{
    ProgramRun program;
    const std::string component = program.File("repeated.zcmp");
    // A new component saved by the program, then given the parameters here.
    const RunResult made = program.Start(
        {"--ui-test",
         program.WriteSteps({"wait-drawn 30", "answer-file " + component, "command save-as", "quit"})},
        60);
    ASSERT_TRUE(made.exited && made.status == 0) << Describe(made);
    {
        ReadDocument document;
        ASSERT_TRUE(document.Read(component));
        const auto type = std::dynamic_pointer_cast<ZymCore::AGenericElement>(
            document.GetDocument()->FindElement(ZymCore::AObjectId(document.m_TypeElementId)));
        ASSERT_TRUE(type && type->GetParameters()) << document.m_TypeElementId;
        typedef ZymCore::AGenericValueT<double, ZymCore::AdNumericTrait<double, 3>> DoubleValue;
        for (const wchar_t* id : {L"depth1", L"depth2", L"n", L"s"})
        {
            ZymCore::AdParamDef def;
            def.SetCaption(id[0] == L'd' ? L"Depth" : id[0] == L'n' ? L"Name" : L"Stable");
            type->GetParameters()->AddParameter(
                std::make_shared<ZymCore::AParameterItem>(id, std::make_shared<DoubleValue>(1.0), def));
        }
        ASSERT_TRUE(document.Write(component));
    }
    const std::string steps = program.WriteSteps({"timeout 60", "wait-drawn 30", "quit"});
    const RunResult run = program.Start({component, "--ui-test", steps}, 90);
    ASSERT_TRUE(run.exited) << Describe(run);
    EXPECT_EQ(run.status, 0) << Describe(run);
    EXPECT_NE(run.out.find("ui-test: passed"), std::string::npos) << Describe(run);
    EXPECT_EQ(program.CrashTraces(), "");
}

TEST_F(Smoke, CorruptComponentOnTheCommandLineIsExplainedAndEndsTheProgram)
{
    ProgramRun program;
    const std::string corrupt = program.File("corrupt.zcmp");
    {
        std::ofstream file(corrupt, std::ios::binary);
        file << "not a component";
    }
    // One message: the file, the reader's reason and that the program closes.
    const std::string steps = program.WriteSteps({"answer-prompt ok", "quit"});
    const RunResult run = program.Start({corrupt, "--ui-test", steps}, 30);
    ASSERT_TRUE(run.exited) << Describe(run);
    EXPECT_NE(run.status, 0) << Describe(run);
    EXPECT_LT(run.seconds, 10) << Describe(run);
    const std::string message =
        "message \"Cannot open \"" + corrupt +
        "\": it is not a component file. Zymora Component Designer closes.\" answered ok";
    EXPECT_NE(run.out.find(message), std::string::npos) << Describe(run);
    EXPECT_EQ(run.out.find("message \"Failed to load document"), std::string::npos) << Describe(run);
    EXPECT_EQ(run.err.find("FAILED"), std::string::npos) << Describe(run);
    EXPECT_EQ(program.CrashTraces(), "");
    std::cout << "corrupt component: exit status " << run.status << " after " << run.seconds << " s\n";
}

// A run that cannot go on ends by itself, soon, with the cause on stderr: the step file is not left
// waiting for a user.
TEST_F(Smoke, RunThatCannotGoOnEndsWithTheCauseNamed)
{
    struct Case
    {
        std::string name;
        bool corruptArgument;
        std::vector<std::string> steps;
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"a message box with no answer", true, {"quit"}, "FAILED at start-up: a message \"Cannot open \""},
        {"a file dialog with no answer",
         false,
         {"wait-drawn 30", "command open", "quit"},
         "FAILED at line 2 \"command open\": a file dialog \"Open\" came and no step answers it"},
        {"a line that is no step",
         false,
         {"wait-drawn 30", "press F5"},
         "steps.txt:2: not a step: \"press F5\""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        const std::string steps = program.WriteSteps(c.steps);
        std::vector<std::string> arguments = {"--ui-test", steps};
        if (c.corruptArgument)
        {
            std::ofstream(program.File("corrupt.zcmp"), std::ios::binary) << "not a component";
            arguments.insert(arguments.begin(), program.File("corrupt.zcmp"));
        }
        const RunResult run = program.Start(arguments, 60);
        ASSERT_TRUE(run.exited) << Describe(run);
        EXPECT_EQ(run.status, 1) << Describe(run);
        EXPECT_LT(run.seconds, 20) << Describe(run);
        EXPECT_NE(run.err.find(c.cause), std::string::npos) << Describe(run);
        EXPECT_EQ(program.CrashTraces(), "");
    }
}

// The view as a user meets it: the wheel zooms the document open at start-up before any camera tool
// was clicked; Fit All shows the whole box in the standard views and a wide, short window; the STEP
// export leaves the terminal quiet: standard output holds the run's own lines only and standard error
// no toolkit warning.
TEST_F(Smoke, WheelFitAndExportsKeepTheViewAndTheTerminalRight)
{
    ProgramRun program;
    const std::string step = program.File("box.step");
    const std::string steps = program.WriteSteps(
        {"timeout 60", "window-size 1200 800", "wait-drawn 30", "wheel 5", "wheel 10", "view top", "view fit",
         "expect-fitted", "view iso", "view fit", "expect-fitted", "window-size 1280 430", "view front",
         "view fit", "expect-fitted", "answer-file " + step, "command export-step", "quit"});
    const RunResult run = program.Start({"--ui-test", steps}, 90);
    ASSERT_TRUE(run.exited && run.status == 0) << Describe(run);
    EXPECT_NE(run.out.find("ui-test: passed"), std::string::npos) << Describe(run);
    EXPECT_TRUE(std::filesystem::is_regular_file(step)) << Describe(run);
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        EXPECT_EQ(line.rfind("ui-test: ", 0), 0u) << "not the run's own line: " << line;
    for (const char* warning : {"CRITICAL", "WARNING", "invalid cast"})
        EXPECT_EQ(run.err.find(warning), std::string::npos) << Describe(run);
    EXPECT_EQ(program.CrashTraces(), "");
}

// The main loop of a user: the script edited into a larger plate away from the old box, F5, Fit All in
// three views, then the plate exported as STL, STEP and IGES; each file read back holds the plate.
TEST_F(Smoke, EditedPlateIsRunFittedAndExportedInEachFormat)
{
    ProgramRun program;
    struct Format
    {
        const char* command;
        const char* file;
        const wchar_t* service;
        const char* library;
    };
    const Format formats[] = {{"export-stl", "plate.stl", L"Stl", "ZymGeomStl"},
                              {"export-step", "plate.step", L"Step", "ZymGeomStep"},
                              {"export-iges", "plate.iges", L"Iges", "ZymGeomIges"}};
    std::vector<std::string> walk = {"timeout 90",
                                     "window-size 1200 800",
                                     "wait-drawn 30",
                                     "script-replace Vector3(0,0,0), Vector3(400,-250,60),",
                                     std::string("script-replace ") + kOldSize + " Vector3(300,80,10)",
                                     "key F5"};
    const char* const views[] = {"top", "front", "iso"};
    for (const char* view : views)
    {
        walk.push_back(std::string("view ") + view);
        walk.push_back("view fit");
        walk.push_back("expect-fitted");
        walk.push_back("capture " + program.File(std::string(view) + ".png"));
    }
    for (const Format& format : formats)
    {
        walk.push_back("answer-file " + program.File(format.file));
        walk.push_back(std::string("command ") + format.command);
    }
    // The changed component is closed without saving.
    walk.push_back("answer-prompt no");
    walk.push_back("quit");
    const RunResult run = program.Start({"--ui-test", program.WriteSteps(walk)}, 120);
    ASSERT_TRUE(run.exited && run.status == 0) << Describe(run);
    EXPECT_NE(run.out.find("ui-test: passed"), std::string::npos) << Describe(run);

    // Each view as the screen shows it, not the first picture taken again: the fitted top view shows
    // the plate's grey top face filling most of the view's width, and the three views differ.
    std::vector<wxImage> pictures;
    for (const char* view : views)
    {
        const std::string file = program.File(std::string(view) + ".png");
        wxImage frame;
        ASSERT_TRUE(frame.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG)) << file;
        const std::vector<std::string> where = LineWords(run.out, "ui-test: capture " + file + " view");
        ASSERT_EQ(where.size(), 4u) << Describe(run);
        const wxRect rect(std::stoi(where[0]), std::stoi(where[1]), std::stoi(where[2]), std::stoi(where[3]));
        ASSERT_TRUE(wxRect(frame.GetSize()).Contains(rect)) << view;
        pictures.push_back(frame.GetSubImage(rect));
    }
    wxRect grey;
    int greyPixels = 0;
    const wxImage& top = pictures.front();
    for (int y = 0; y < top.GetHeight(); ++y)
        for (int x = 0; x < top.GetWidth(); ++x)
            if (std::abs(top.GetRed(x, y) - 128) <= 12 && std::abs(top.GetGreen(x, y) - 128) <= 12 &&
                std::abs(top.GetBlue(x, y) - 128) <= 12)
                grey = greyPixels++ ? grey.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
    ASSERT_GT(greyPixels, 2000) << "the plate's grey is not in the top view";
    EXPECT_GT(grey.width, top.GetWidth() / 2) << grey.width << " of " << top.GetWidth();
    EXPECT_NEAR(double(grey.width) / grey.height, 300.0 / 80.0, 0.4) << grey.width << "x" << grey.height;
    const auto meanDifference = [](const wxImage& a, const wxImage& b)
    {
        double sum = 0;
        const size_t bytes = size_t(a.GetWidth()) * a.GetHeight() * 3;
        for (size_t i = 0; i < bytes; ++i)
            sum += std::abs(int(a.GetData()[i]) - int(b.GetData()[i]));
        return sum / double(bytes);
    };
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
        {
            ASSERT_EQ(pictures[i].GetSize(), pictures[j].GetSize());
            EXPECT_GT(meanDifference(pictures[i], pictures[j]), 2.0) << views[i] << " and " << views[j];
        }

    for (const Format& format : formats)
    {
        SCOPED_TRACE(format.file);
        const std::wstring library = ZymCore::AStringUtil::Utf82W(format.library);
        ASSERT_NE(ZymTest::RegisterTestPlugin(library, format.library), nullptr);
        ASSERT_TRUE(ZymCore::ADllManager::Instance().LoadDll(library));
        const std::shared_ptr<ZymCore::ABrepFileService> service =
            ZymCore::ABrepFileServiceManager::Instance().GetObject(format.service);
        ASSERT_TRUE(service);
        const std::shared_ptr<ZymCore::ATopoShape> shape =
            service->LoadFile(ZymCore::AStringUtil::Utf82W(program.File(format.file)));
        ASSERT_TRUE(shape);
        const AMath::AxisAlignedBox box = shape->GetBBox();
        const double lo[3] = {400, -250, 60};
        const double hi[3] = {700, -170, 70};
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(box.getMinimum()[axis], lo[axis], 1e-3) << axis;
            EXPECT_NEAR(box.getMaximum()[axis], hi[axis], 1e-3) << axis;
        }
    }
    EXPECT_EQ(program.CrashTraces(), "");
}

} // namespace
