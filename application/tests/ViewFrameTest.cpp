// The 3D view, the properties pane, printing, the export dialog and the script editor as a user meets
// them in the started program: the wheel in the start-up document, Fit All in every view, the
// grid's groups and its alphabetical list, the printed page, the proposed export name and scrolling.
#include "ProgramTestKit.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/ADllManager.h>
#include <ZymCoreService/ADllObject.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/COutputWnd.h>
#include <ZymCoreUI/CPropertiesWnd.h>
#include <ZymCoreUI/CScriptPanel.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuView.h>
#include <ZymDataView/AView3d.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ATopoShape.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymUICore/ACommandIds.h>
#include <ZymUICore/AuParameterGridCtrl.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/ACamera.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>

#include <wx/dcmemory.h>
#include <wx/glcanvas.h>
#include <wx/print.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ZymCore;

typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;

using ZymProgramTest::App;
using ZymProgramTest::Command;
using ZymProgramTest::Frame;
using ZymProgramTest::Settle;

AMath::Vector3 Size(const AMath::AxisAlignedBox& box)
{
    return box.getMaximum() - box.getMinimum();
}

// A 120 x 80 x 10 plate away from the origin.
const char* const kPlate = "local aBrepTool=BrepTools();\n"
                           "theReturn:AddShape(aBrepTool:MakeBox(Vector3(40,-30,5), Vector3(0,0,1), "
                           "Vector3(120,80,10)))\n";

// The program started with no argument, its frame shown: the start page and a new component.
class ViewFrame : public ZymProgramTest::StartedProgram
{
protected:
    static AView3d* View3d() { return dynamic_cast<AView3d*>(View()->GetView()); }
    static AViewport* Viewport()
    {
        ARenderWindow* window = View3d() ? View3d()->GetRenderWindow().get() : nullptr;
        return window ? window->GetViewport() : nullptr;
    }

    // The script pane's Run, as its toolbar button sends it.
    static void Run()
    {
        wxCommandEvent click(wxEVT_TOOL, CScriptPanel::ID_RUN);
        click.SetEventObject(Script().GetToolBar());
        Script().GetToolBar()->ProcessWindowEvent(click);
        Settle(5);
    }

    // One wheel notch over the middle of the 3D view, as the canvas receives it.
    static void Wheel(int rotation)
    {
        wxGLCanvas* canvas = View()->GetCanvas();
        const wxSize size = canvas->GetClientSize();
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetPosition(wxPoint(size.x / 2, size.y / 2));
        wheel.m_wheelRotation = rotation;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.SetEventObject(canvas);
        canvas->ProcessWindowEvent(wheel);
    }

    // A left-button drag across the 3D view, as the canvas receives it.
    static void Drag(const wxPoint& from, const wxPoint& to)
    {
        wxGLCanvas* canvas = View()->GetCanvas();
        const auto send = [canvas](wxEventType type, const wxPoint& at, bool down)
        {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.m_leftDown = down;
            event.SetEventObject(canvas);
            canvas->ProcessWindowEvent(event);
        };
        send(wxEVT_LEFT_DOWN, from, true);
        for (int i = 1; i <= 4; ++i)
            send(wxEVT_MOTION, from + (to - from) * i / 4, true);
        send(wxEVT_LEFT_UP, to, false);
        Settle(3);
    }

    // Where each of the box's eight corners falls in the view's window (the scene box when none is
    // given); empty without a view.
    static std::vector<AMath::Vector2> ProjectedCorners(const AMath::AxisAlignedBox* given = nullptr)
    {
        std::vector<AMath::Vector2> points;
        AViewport* viewport = Viewport();
        if (!viewport)
            return points;
        ASceneManager* scene = View3d()->GetSceneManager();
        const AMath::AxisAlignedBox box = given ? *given : scene->GetBBox();
        const AMath::Vector3& lo = box.getMinimum();
        const AMath::Vector3& hi = box.getMaximum();
        for (int i = 0; i < 8; ++i)
            points.push_back(GrphUtil::WorldPoint2ScreenPoint(
                AMath::Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z),
                *scene->GetCamera(), *viewport));
        return points;
    }

    // Every corner of the box lies inside the view's window and the box's middle in its middle; the
    // scene box when none is given.
    static ::testing::AssertionResult BoxFitsTheView(const AMath::AxisAlignedBox* given = nullptr)
    {
        const std::vector<AMath::Vector2> points = ProjectedCorners(given);
        if (points.empty())
            return ::testing::AssertionFailure() << "the view has no viewport";
        const double width = Viewport()->GetWidth();
        const double height = Viewport()->GetHeight();
        double left = width, right = 0, top = height, bottom = 0;
        for (const AMath::Vector2& p : points)
        {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        ::testing::AssertionResult result = left >= 0 && top >= 0 && right <= width && bottom <= height &&
                                                    std::abs((left + right) / 2 - width / 2) < 2 &&
                                                    std::abs((top + bottom) / 2 - height / 2) < 2
                                                ? ::testing::AssertionSuccess()
                                                : ::testing::AssertionFailure();
        return result << "the box spans x " << left << " to " << right << " and y " << top << " to " << bottom
                      << " in a " << width << " x " << height << " view";
    }

    ZymTest::TempFolder m_Files;
};

TEST_F(ViewFrame, TheWheelZoomsTheDocumentOpenAtStartUp)
{
    ASSERT_NE(Viewport(), nullptr);
    ZymTest::LogCapture log;
    const float before = Viewport()->GetZoom();
    for (int i = 0; i < 5; ++i)
        Wheel(120);
    Settle(3);
    EXPECT_LT(Viewport()->GetZoom(), before);
    EXPECT_EQ(log.Count("Camera or viewport is NULL!"), 0) << ::testing::PrintToString(log.Messages());
}

TEST_F(ViewFrame, FitAllShowsTheWholePlateCentredInEveryView)
{
    Editor().SetText(kPlate);
    Run();
    ASSERT_EQ(Element()->GetTopoShapes().size(), 1u);
    struct ViewCase
    {
        const char* name;
        int id;
    };
    const ViewCase views[] = {{"front", ACommandIds::FrontViewId}, {"back", ACommandIds::BackViewId},
                              {"top", ACommandIds::TopViewId},     {"bottom", ACommandIds::BottomViewId},
                              {"left", ACommandIds::LeftViewId},   {"right", ACommandIds::RightViewId},
                              {"iso", ACommandIds::ISOViewId}};
    for (const ViewCase& view : views)
    {
        Command(view.id);
        Command(ACommandIds::FitId);
        Settle(2);
        EXPECT_TRUE(BoxFitsTheView()) << view.name;
    }

    // Orbited by a drag of the start-up orbit tool.
    Command(ACommandIds::ConstrainedOrbitId);
    const wxSize size = View()->GetCanvas()->GetClientSize();
    Drag(wxPoint(size.x / 2, size.y / 2), wxPoint(size.x / 2 + 70, size.y / 2 + 25));
    Drag(wxPoint(size.x / 2, size.y / 2), wxPoint(size.x / 2 + 10, size.y / 2 - 60));
    Command(ACommandIds::FitId);
    Settle(2);
    EXPECT_TRUE(BoxFitsTheView()) << "orbited";

    // A wide, short window.
    Frame().SetSize(1280, 430);
    Settle();
    ASSERT_GT(Viewport()->GetWidth(), 2.5 * Viewport()->GetHeight());
    Command(ACommandIds::ISOViewId);
    Command(ACommandIds::FitId);
    Settle(2);
    EXPECT_TRUE(BoxFitsTheView()) << "wide and short";
}

// The model changes after the view was made: a Run, a property edit that regenerates, its undo and
// redo. Fit All then frames the model as it is, whatever it was before.
TEST_F(ViewFrame, FitAllFramesTheModelAsItIsAfterRunEditUndoAndRedo)
{
    std::shared_ptr<AParameterItemSet> live = Element()->GetParameters();
    AParameterItemSet::AddParameterValue<DoubleValue>(*live, L"Width", 300.0)
        ->GetParamDef()
        .SetCaption(L"Width");
    CPropertiesWnd& pane = Properties();
    pane.ListParameters();
    Settle(3);
    AuParameterGridCtrl* grid = pane.GetGrid();

    // A plate far off the default box's place: 300 x 80 x 10, its width from the parameter.
    Editor().SetText("local aBrepTool=BrepTools();\n"
                     "local width = theParameterSet:FindParameter('Width'):AsDouble()\n"
                     "theReturn:AddShape(aBrepTool:MakeBox(Vector3(400,-250,60), Vector3(0,0,1), "
                     "Vector3(width,80,10)))\n");
    const auto modelBox = []
    {
        const std::shared_ptr<AProceduralElement> element = Element();
        return element->GetTopoShapes().size() == 1 ? element->GetTopoShapes().front()->GetBBox()
                                                    : AMath::AxisAlignedBox();
    };
    const auto edit = [grid](const char* value)
    {
        wxPGProperty* width = grid->GetPropertyByLabel("Width");
        ASSERT_NE(width, nullptr);
        ASSERT_TRUE(grid->SelectProperty(width, true));
        wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
        ASSERT_NE(text, nullptr);
        text->SetValue(value);
        EXPECT_TRUE(grid->CommitChangesFromEditor());
        Settle(5);
    };
    struct Step
    {
        const char* name;
        std::function<void()> act;
        double width;
    };
    const Step steps[] = {{"run", [] { Run(); }, 300},
                          {"edit", [&edit] { edit("700"); }, 700},
                          {"undo",
                           []
                           {
                               Command(ACommandIds::UndoId);
                               Settle(5);
                           },
                           300},
                          {"redo",
                           []
                           {
                               Command(ACommandIds::RedoId);
                               Settle(5);
                           },
                           700}};
    const std::pair<const char*, int> views[] = {{"top", ACommandIds::TopViewId},
                                                 {"front", ACommandIds::FrontViewId},
                                                 {"iso", ACommandIds::ISOViewId}};
    for (const Step& step : steps)
    {
        step.act();
        const AMath::AxisAlignedBox box = modelBox();
        ASSERT_FALSE(box.isNull()) << step.name;
        ASSERT_NEAR(Size(box).x, step.width, 1e-6) << step.name;
        for (const auto& view : views)
        {
            Command(view.second);
            Command(ACommandIds::FitId);
            Settle(2);
            EXPECT_TRUE(BoxFitsTheView(&box)) << step.name << ", " << view.first;
        }
    }
}

// A value the properties pane refuses is told where the user looks, in the main window's status bar,
// and stays there as the program goes on; the line is in Messages as well. Typed through the editor.
TEST_F(ViewFrame, ARefusedPropertyValueShowsInTheStatusBar)
{
    AParameterItemSet::AddParameterValue<DoubleValue>(*Element()->GetParameters(), L"Width", 120.0)
        ->GetParamDef()
        .SetCaption(L"Width");
    CPropertiesWnd& pane = Properties();
    pane.ListParameters();
    Settle(3);
    AuParameterGridCtrl* grid = pane.GetGrid();
    const struct
    {
        const char* typed;
        const char* status;
    } rows[] = {{"1,5", "Width: \"1,5\" is not a number; it keeps 120"},
                {"abc", "Width: \"abc\" is not a number; it keeps 120"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.typed);
        Frame().SetStatusText("Ready", 0);
        wxPGProperty* width = grid->GetPropertyByLabel("Width");
        ASSERT_NE(width, nullptr);
        ASSERT_TRUE(grid->SelectProperty(width, true));
        wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
        ASSERT_NE(text, nullptr);
        ZymTest::LogCapture log;
        text->SetValue(row.typed);
        grid->CommitChangesFromEditor();
        Settle(10);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{row.status});
        EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(0).utf8_string(), row.status);
        EXPECT_EQ(Element()->GetParameters()->FindParameter(L"Width")->GetTypedValue<DoubleValue>(), 120.0);
    }
}

// A component saved, closed and opened again shows its model whole, as Fit All shows it, not at the size
// the default camera gives it (a plate away from the origin once showed small and off the middle).
TEST_F(ViewFrame, AReopenedComponentIsFittedToTheView)
{
    Editor().SetText(kPlate);
    Run();
    ASSERT_EQ(Element()->GetTopoShapes().size(), 1u);
    const std::string path = m_Files.File("plate.zcmp");
    m_pFileDialog->paths.push_back(std::filesystem::path(path).wstring());
    Command(wxID_SAVEAS);
    Settle(5);
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    Command(wxID_CLOSE);
    Settle(5);
    ASSERT_NE(App()->GetDocManager()->CreateDocument(path, wxDOC_SILENT), nullptr);
    ASSERT_TRUE(ZymProgramTest::RunUntil(
        [] { return Viewport() && !View3d()->GetSceneManager()->GetBBox().isNull(); }));
    Settle(10);
    const std::vector<AMath::Vector2> opened = ProjectedCorners();
    EXPECT_TRUE(BoxFitsTheView()) << "as opened";

    // Fit All leaves the view as it was opened.
    Command(ACommandIds::FitId);
    Settle(2);
    const std::vector<AMath::Vector2> fitted = ProjectedCorners();
    ASSERT_EQ(opened.size(), fitted.size());
    for (std::size_t i = 0; i < opened.size(); ++i)
    {
        EXPECT_NEAR(opened[i].x, fitted[i].x, 1.0) << i;
        EXPECT_NEAR(opened[i].y, fitted[i].y, 1.0) << i;
    }
}

// A run whose model lies wholly outside what the view shows (the user zoomed in on the last model) is
// fitted to the view; a rerun whose model still meets the view keeps the view the user set.
TEST_F(ViewFrame, ARunFarFromTheViewIsFittedAndAnOrdinaryRerunIsNot)
{
    struct Row
    {
        const char* name;
        const char* corner; // where the second run's plate lies
        bool fitted;
    };
    const Row rows[] = {
        {"a plate far from the last one", "Vector3(500000,400000,-300000)", true},
        {"a plate beside the last one", "Vector3(60,-20,5)", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Editor().SetText(kPlate);
        Run();
        Command(ACommandIds::FitId);
        Settle(2);
        // The user zooms in: the view is no longer the fitted one.
        for (int i = 0; i < 8; ++i)
            Wheel(120);
        Settle(3);
        ASSERT_FALSE(BoxFitsTheView());
        const AMath::AxisAlignedBox reference(AMath::Vector3(0, 0, 0), AMath::Vector3(10, 10, 10));
        const std::vector<AMath::Vector2> before = ProjectedCorners(&reference);

        Editor().SetText(std::string("local aBrepTool=BrepTools();\n"
                                     "theReturn:AddShape(aBrepTool:MakeBox(") +
                         row.corner + ", Vector3(0,0,1), Vector3(120,80,10)))\n");
        Run();
        Settle(5);
        ASSERT_EQ(Element()->GetTopoShapes().size(), 1u);
        if (row.fitted)
        {
            EXPECT_TRUE(BoxFitsTheView());
            continue;
        }
        const std::vector<AMath::Vector2> after = ProjectedCorners(&reference);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            EXPECT_NEAR(before[i].x, after[i].x, 0.5) << i;
            EXPECT_NEAR(before[i].y, after[i].y, 0.5) << i;
        }
    }
}

// A face without edges on an unbounded plane, as the kernel writes it: the mesher makes no triangle of
// it.
const char* const kUnboundedPlane = "CASCADE Topology V3, (c) Open Cascade\n"
                                    "Locations 0\nCurve2ds 0\nCurves 0\nPolygon3D 0\n"
                                    "PolygonOnTriangulations 0\n"
                                    "Surfaces 1\n1 0 0 0 0 0 1 1 0 -0 -0 1 0 \n"
                                    "Triangulations 0\n\n"
                                    "TShapes 1\nFa\n1  1e-07 1 0\n\n1101000\n*\n\n+1 0 \n";

// What the view cannot show of a model is told in Messages in one line a run, naming how many faces and
// why, beside a plate that is shown as ever: spheres past the coordinates the display holds (three faces
// each), faces the mesher cannot mesh (each reading of the file makes its plane anew), and both.
TEST_F(ViewFrame, WhatTheViewCannotShowIsToldInMessagesOnceARun)
{
    const std::string plane = m_Files.File("plane.brep");
    {
        std::ofstream file(plane, std::ios::binary);
        file << kUnboundedPlane;
    }
    const std::string spheres = "theReturn:AddShape(aBrepTool:MakeSphere(Vector3(0,0,0), 1e39))\n"
                                "theReturn:AddShape(aBrepTool:MakeSphere(Vector3(9,0,0), 2e39))\n";
    const std::string readPlane = "theReturn:AddShape(aBrepTool:ReadBrepFile('" + plane + "'))\n";
    const std::string pastFloat = "6 faces reach past the coordinates the display holds (3.4e38)";
    const std::string unmeshed = " could not be meshed (the face has no triangulation)";
    const struct
    {
        const char* name;
        std::string shapes;
        std::size_t count;
        std::string told;
    } rows[] = {
        {"two spheres past the coordinates the display holds", spheres, 3, pastFloat},
        {"a plane the mesher cannot mesh", readPlane, 2, "1 face" + unmeshed},
        {"the spheres and two such planes", spheres + readPlane + readPlane, 5,
         pastFloat + "; 2 faces" + unmeshed},
    };
    wxListBox* messages = Frame().GetOutputWnd()->GetMessageList();
    for (const auto& row : rows)
    {
        Editor().SetText(kPlate + row.shapes);
        for (int run = 0; run < 2; ++run)
        {
            SCOPED_TRACE(std::string(row.name) + ", run " + std::to_string(run));
            const unsigned int first = messages->GetCount();
            Run();
            ASSERT_EQ(Element()->GetTopoShapes().size(), row.count);
            // The run's stamp, then the one line, under it.
            std::vector<std::string> lines;
            for (unsigned int i = first; i < messages->GetCount(); ++i)
                lines.push_back(messages->GetString(i).utf8_string());
            ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
            EXPECT_TRUE(COutputWnd::IsStamp(wxString::FromUTF8(lines[0]))) << lines[0];
            EXPECT_EQ(lines[1], "The view does not show all of the model: " + row.told);
            const AMath::AxisAlignedBox shown = View3d()->GetSceneManager()->GetBBox();
            EXPECT_NEAR(Size(shown).x, 120.0, 1.0);
        }
    }
}

TEST_F(ViewFrame, UserParametersStandInTheirOwnGroupOrInTheAlphabeticalList)
{
    // Two parameters whose ids sort before and after the Foundation group's.
    std::shared_ptr<AParameterItemSet> live = Element()->GetParameters();
    AParameterItemSet::AddParameterValue<DoubleValue>(*live, L"Angle", 30.0)
        ->GetParamDef()
        .SetCaption(L"Angle");
    AParameterItemSet::AddParameterValue<DoubleValue>(*live, L"Width", 120.0)
        ->GetParamDef()
        .SetCaption(L"Width");
    CPropertiesWnd& pane = Properties();
    pane.ListParameters();
    Settle(3);
    AuParameterGridCtrl* grid = pane.GetGrid();
    ASSERT_NE(grid->GetPropertyByLabel("Width"), nullptr);

    // Grouped: the top level holds groups only; each parameter sits in the group it belongs to.
    const auto groupOf = [grid](const char* label)
    {
        wxPGProperty* property = grid->GetPropertyByLabel(label);
        return property && property->GetParent() ? property->GetParent()->GetLabel().utf8_string()
                                                 : std::string("?");
    };
    wxPGProperty* root = grid->GetRoot();
    for (unsigned int i = 0; i < root->GetChildCount(); ++i)
        EXPECT_TRUE(root->Item(i)->IsCategory()) << root->Item(i)->GetLabel();
    EXPECT_EQ(groupOf("Name"), "Foundation");
    EXPECT_EQ(groupOf("Angle"), "Parameters");
    EXPECT_EQ(groupOf("Width"), "Parameters");

    // The Alphabetical button: one flat list sorted by caption, no group headers.
    wxCommandEvent click(wxEVT_TOOL, CPropertiesWnd::ID_SORT_ALPHABETIC);
    click.SetEventObject(pane.GetToolBar());
    pane.GetToolBar()->ProcessWindowEvent(click);
    Settle(3);
    EXPECT_TRUE(pane.IsAlphabetic());
    std::vector<std::string> labels;
    bool categoryShown = false;
    // Without groups the grid's top level is the flat list.
    for (unsigned int i = 0; i < grid->GetRoot()->GetChildCount(); ++i)
    {
        categoryShown = categoryShown || grid->GetRoot()->Item(i)->IsCategory();
        labels.push_back(grid->GetRoot()->Item(i)->GetLabel().utf8_string());
    }
    EXPECT_FALSE(categoryShown) << ::testing::PrintToString(labels);
    EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end())) << ::testing::PrintToString(labels);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Width"), labels.end())
        << ::testing::PrintToString(labels);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Name"), labels.end());

    // Pressed again: the groups come back.
    pane.GetToolBar()->ProcessWindowEvent(click);
    Settle(3);
    EXPECT_FALSE(pane.IsAlphabetic());
    EXPECT_EQ(groupOf("Width"), "Parameters");
    EXPECT_EQ(groupOf("Name"), "Foundation");
}

TEST_F(ViewFrame, ThePrintedPageHoldsTheViewsFrameWithItsAspect)
{
    std::unique_ptr<wxPrintout> printout(View()->OnCreatePrintout());
    ASSERT_NE(printout, nullptr);
    const wxImage frame = View()->CurrentFrame();
    ASSERT_TRUE(frame.IsOk());

    // A portrait page, drawn as the preview draws it: into a bitmap.
    const int pageWidth = 400, pageHeight = 600;
    wxBitmap page(pageWidth, pageHeight, 24);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout->SetDC(&dc);
        printout->SetPageSizePixels(pageWidth, pageHeight);
        printout->SetPaperRectPixels(wxRect(0, 0, pageWidth, pageHeight));
        printout->SetPPIScreen(96, 96);
        printout->SetPPIPrinter(96, 96);
        ASSERT_TRUE(printout->HasPage(1));
        EXPECT_FALSE(printout->HasPage(2));
        ASSERT_TRUE(printout->OnPrintPage(1));
        printout->SetDC(nullptr);
    }
    const wxImage printed = page.ConvertToImage();

    // The frame fills the page's width, centred, as high as its aspect makes it.
    const int expectedHeight = pageWidth * frame.GetHeight() / frame.GetWidth();
    int top = pageHeight, bottom = -1;
    for (int y = 0; y < pageHeight; ++y)
    {
        const bool white = printed.GetRed(pageWidth / 2, y) == 255 &&
                           printed.GetGreen(pageWidth / 2, y) == 255 &&
                           printed.GetBlue(pageWidth / 2, y) == 255;
        if (!white)
        {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(bottom, 0) << "the page is blank";
    EXPECT_NEAR(bottom - top + 1, expectedHeight, 3);
    EXPECT_NEAR((top + bottom) / 2.0, pageHeight / 2.0, 3);
    // What it shows is the frame, scaled: the mean colour of the printed rows is the frame's.
    const auto mean = [](const wxImage& image, int top, int rows, int channel)
    {
        double sum = 0;
        const unsigned char* data = image.GetData();
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                sum += data[3 * (y * image.GetWidth() + x) + channel];
        return sum / (double(rows) * image.GetWidth());
    };
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(mean(printed, top, bottom - top + 1, channel), mean(frame, 0, frame.GetHeight(), channel),
                    6)
            << channel;
}

TEST_F(ViewFrame, ExportStlProposesTheComponentsNameWithALowerCaseExtension)
{
    ADllManager& manager = ADllManager::Instance();
    if (!manager.FindDll(L"ZymGeomStl"))
        manager.RegisterDll(std::make_shared<ADllObject>(L"ZymGeomStl.dll", L"ZymGeomStl"));
    manager.LoadDll(L"ZymGeomStl");
    ASSERT_NE(ABrepFileServiceManager::Instance().GetObject(L"Stl"), nullptr);

    Command(CMainFrame::ID_Export_Stl);
    ASSERT_EQ(m_pFileDialog->asked.size(), 1u);
    const AFileDialogService::Request& request = m_pFileDialog->asked.back();
    EXPECT_EQ(request.mode, AFileDialogService::Save);
    // The document's title, not the element's name, which every component shares.
    const std::wstring title = Document()->GetUserReadableName().ToStdWstring();
    EXPECT_EQ(title.rfind(L"ZymComponent", 0), 0u) << title;
    EXPECT_EQ(request.initialName, title + L".stl");
    EXPECT_EQ(request.defaultExtension, L"stl");
    EXPECT_EQ(request.filter, L"Stl Files (*.stl)|*.stl||");
}

TEST_F(ViewFrame, TheStartUpScriptsCutOffLineHasAScrollBarInSight)
{
    // The default script's second line is wider than the pane of a frame this size.
    Settle(5);
    const int lineWidth = Editor().TextWidth(wxSTC_STYLE_DEFAULT, Editor().GetLine(1));
    ASSERT_GT(lineWidth, Editor().GetClientSize().x);
    ASSERT_GT(Editor().GetScrollRange(wxHORIZONTAL), Editor().GetScrollThumb(wxHORIZONTAL));

    // Without the pointer anywhere near it, a thumb is drawn along the editor's lower edge: a run of
    // grey pixels in the rows below its text, where the pane is otherwise white.
    const wxImage pane = ZymUITest::CaptureWindow(Script());
    ASSERT_TRUE(pane.IsOk());
    const wxRect editor(Editor().GetPosition(), Editor().GetSize());
    const wxRect text(Editor().GetPosition(), Editor().GetClientSize());
    int longestRun = 0;
    for (int y = text.GetBottom() + 1; y <= editor.GetBottom() && y < pane.GetHeight(); ++y)
    {
        int run = 0;
        for (int x = text.GetLeft() + Editor().GetMarginWidth(0); x <= text.GetRight(); ++x)
        {
            const bool grey =
                pane.GetRed(x, y) < 200 && pane.GetGreen(x, y) < 200 && pane.GetBlue(x, y) < 200;
            run = grey ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    EXPECT_GE(longestRun, 40) << "no scroll bar thumb below the script's text";
}

TEST_F(ViewFrame, TheScriptEditorScrollsSidewaysAndANewDocumentStartsAtTheLeft)
{
    // A line far wider than the pane.
    Editor().SetText("local aBrepTool=BrepTools();\n-- " + std::string(400, 'x') + "\n");
    Settle(5);
    const int lineWidth = Editor().TextWidth(wxSTC_STYLE_DEFAULT, Editor().GetLine(1));
    ASSERT_GT(lineWidth, Editor().GetClientSize().x);
    EXPECT_TRUE(Editor().GetUseHorizontalScrollBar());
    EXPECT_GE(Editor().GetScrollWidth(), lineWidth);
    EXPECT_GT(Editor().GetScrollRange(wxHORIZONTAL), Editor().GetClientSize().x);

    // Scrolled sideways, then a new component: its script shows from the left.
    Editor().SetXOffset(300);
    Settle(2);
    ASSERT_EQ(Editor().GetXOffset(), 300);
    Command(wxID_NEW);
    Settle(5);
    EXPECT_EQ(Editor().GetXOffset(), 0);
    // The new script's lines fit the pane: nothing to scroll to.
    EXPECT_LT(Editor().GetScrollWidth(), lineWidth);
}

} // namespace
