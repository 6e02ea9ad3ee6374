// The properties pane: which element it shows after selection, property and removal events, the
// property type of its requests, the manager button's rule, and listing only after a change returned.
#include <ZymCoreUI/CPropertiesWnd.h>

#include "UICoreTestUtil.h"

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuPanelToolBar.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuView.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymUICore/AUISettings.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>

namespace
{

using namespace ZymCore;

class HeldDocument : public AuEditDocument
{
public:
    void OnChangedViewList() override {}
};

// A pane made while the panel mask holds the properties bit, in the general mode (types "Type" 2 and
// "Instance" 1), following no view. A list without a view empties the grid, so a grid holding a set
// tells that no list happened since the test filled it.
class PropertiesWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZYM_REQUIRE_WX();
        m_PreviousType = AuProductManager::Instance().GetCurrentType();
        AuProductManager::Instance().SetCurrentProduct(ProductType::Zymora);
        m_PreviousMask = AUISettings::Instance().GetPanels();
        AUISettings::Instance().SetPanels(AUISettings::PropertiesPanel);
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "Properties", wxDefaultPosition, wxSize(300, 300));
        m_pPane = new CPropertiesWnd();
        ASSERT_TRUE(m_pPane->Create(m_pFrame, 150));
        m_Document.New();
        m_pFirst = std::make_shared<ADBView>();
        m_pSecond = std::make_shared<ADBView>();
        m_Document.AddElement(m_pFirst, true);
        m_Document.AddElement(m_pSecond, true);
    }

    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->Destroy();
        ZymUITest::Idle();
        delete m_pView;
        delete m_pHeld;
        if (wxTheApp)
        {
            AUISettings::Instance().SetPanels(m_PreviousMask);
            AuProductManager::Instance().SetCurrentProduct(m_PreviousType);
        }
    }

    void FillGrid()
    {
        m_pPane->GetGrid()->SetParameterSet(std::make_shared<AParameterItemSet>());
        m_pPane->GetGrid()->Append(new wxStringProperty("Width", "Width", "40"));
    }
    bool Listed() const { return m_pPane->GetGrid()->GetParameterSet() == nullptr; }

    void Select(const std::set<AObjectId>& ids) { ASelectElementEvent(&m_Document, ids).Raise(); }

    ProductType::Enum m_PreviousType = ProductType::Editor;
    std::uint32_t m_PreviousMask = 0;
    wxFrame* m_pFrame = nullptr;
    CPropertiesWnd* m_pPane = nullptr;
    ADocument m_Document;
    std::shared_ptr<ADBView> m_pFirst;
    std::shared_ptr<ADBView> m_pSecond;
    HeldDocument* m_pHeld = nullptr;
    AuView* m_pView = nullptr;
};

TEST_F(PropertiesWndTest, TheShownElementFollowsSelectionPropertyAndRemovalEvents)
{
    EXPECT_EQ(m_pPane->GetElementId(), -1);
    FillGrid();
    Select({m_pFirst->GetId()});
    EXPECT_EQ(m_pPane->GetElementId(), long(m_pFirst->GetId()));
    EXPECT_TRUE(Listed());

    FillGrid();
    Select({m_pFirst->GetId(), m_pSecond->GetId()});
    EXPECT_EQ(m_pPane->GetElementId(), -1);
    EXPECT_TRUE(Listed());

    FillGrid();
    AUpdateElementPropertyEvent(&m_Document, m_pSecond).Raise();
    EXPECT_EQ(m_pPane->GetElementId(), long(m_pSecond->GetId()));
    EXPECT_TRUE(Listed());

    // Removing another element leaves the grid; removing the shown one clears it.
    FillGrid();
    ARemoveElementEvent(&m_Document, m_pFirst).Raise();
    EXPECT_EQ(m_pPane->GetElementId(), long(m_pSecond->GetId()));
    EXPECT_FALSE(Listed());
    ARemoveElementEvent(&m_Document, m_pSecond).Raise();
    EXPECT_EQ(m_pPane->GetElementId(), -1);
    EXPECT_TRUE(Listed());

    // Refresh lists only while an element is shown.
    FillGrid();
    m_pPane->RefreshGrid();
    EXPECT_FALSE(Listed());
}

TEST_F(PropertiesWndTest, TheTypeChoiceStartsAtItsFirstEntryAndAChangeListsWithTheNewType)
{
    wxChoice* types = m_pPane->GetTypeChoice();
    ASSERT_EQ(types->GetCount(), 2u);
    EXPECT_EQ(types->GetSelection(), 0);
    EXPECT_EQ(m_pPane->MakeContext().m_PropertyType, 2);
    FillGrid();
    types->SetSelection(1);
    wxCommandEvent choice(wxEVT_CHOICE, CPropertiesWnd::ID_TYPES);
    choice.SetEventObject(types);
    types->ProcessWindowEvent(choice);
    EXPECT_TRUE(Listed());
    EXPECT_EQ(m_pPane->MakeContext().m_PropertyType, 1);
}

TEST_F(PropertiesWndTest, TheManagerNeedsAViewAndTheModesConsent)
{
    Select({m_pFirst->GetId()});
    m_pPane->GetTypeChoice()->SetSelection(1);
    m_pPane->GetToolBar()->UpdateTools();
    EXPECT_FALSE(m_pPane->GetToolBar()->GetToolEnabled(CPropertiesWnd::ID_PARAMETER_MANAGER));

    m_pHeld = new HeldDocument();
    m_pView = new AuView();
    m_pView->SetDocument(m_pHeld);
    m_pPane->OnUpdatePanel(nullptr, AuPanelView::HintViewActivated, m_pView);
    // A new view shows no element, which the general mode refuses.
    EXPECT_EQ(m_pPane->GetElementId(), -1);
    m_pPane->GetToolBar()->UpdateTools();
    EXPECT_FALSE(m_pPane->GetToolBar()->GetToolEnabled(CPropertiesWnd::ID_PARAMETER_MANAGER));
    Select({m_pFirst->GetId()});
    m_pPane->GetToolBar()->UpdateTools();
    EXPECT_TRUE(m_pPane->GetToolBar()->GetToolEnabled(CPropertiesWnd::ID_PARAMETER_MANAGER));

    // Closing the view forgets the element and lists without a view.
    FillGrid();
    m_pPane->OnUpdatePanel(nullptr, AuPanelView::HintViewClosing, m_pView);
    EXPECT_EQ(m_pPane->GetCurrentView(), nullptr);
    EXPECT_EQ(m_pPane->GetElementId(), -1);
    EXPECT_TRUE(Listed());
}

TEST_F(PropertiesWndTest, AChangeListsOnlyAfterItsEventReturned)
{
    FillGrid();
    wxPGProperty* width = m_pPane->GetGrid()->GetProperty("Width");
    ASSERT_NE(width, nullptr);
    wxPropertyGridEvent changed(wxEVT_PG_CHANGED, CPropertiesWnd::ID_GRID);
    changed.SetProperty(width);
    changed.SetEventObject(m_pPane->GetGrid());
    // As the grid passes an accepted change on to its parent.
    m_pPane->ProcessWindowEvent(changed);
    // The property is still there while the event is handled.
    EXPECT_FALSE(Listed());
    EXPECT_EQ(m_pPane->GetGrid()->GetProperty("Width"), width);
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(Listed());

    // A change from another control is not the pane's.
    FillGrid();
    wxPGProperty* other = m_pPane->GetGrid()->GetProperty("Width");
    wxPropertyGridEvent foreign(wxEVT_PG_CHANGED, 77);
    foreign.SetProperty(other);
    m_pPane->ProcessWindowEvent(foreign);
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(Listed());
}

TEST(PropertiesWndFont, TheRegularFaceTakesTheMenuFontsSizeWeightAndSlant)
{
    ZYM_REQUIRE_WX();
    const wxFont regular(wxFontInfo(10).FaceName("DejaVu Sans"));
    const struct
    {
        const char* name;
        wxFont menu;
    } cases[] = {{"larger, bold, italic", wxFont(wxFontInfo(13.5).FaceName("DejaVu Serif").Bold().Italic())},
                 {"smaller, light", wxFont(wxFontInfo(8).FaceName("DejaVu Sans Mono").Light())},
                 {"same", regular}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxFont font = CPropertiesWnd::PaneFont(regular, c.menu);
        EXPECT_EQ(font.GetFaceName(), regular.GetFaceName());
        EXPECT_DOUBLE_EQ(font.GetFractionalPointSize(), c.menu.GetFractionalPointSize());
        EXPECT_EQ(font.GetNumericWeight(), c.menu.GetNumericWeight());
        EXPECT_EQ(font.GetStyle(), c.menu.GetStyle());
    }
    // A font that is not there leaves the regular one.
    EXPECT_EQ(CPropertiesWnd::PaneFont(regular, wxNullFont), regular);
}

TEST_F(PropertiesWndTest, GridAndChoiceTakeThePaneFontAgainWhenTheSystemSettingsChange)
{
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxFont expected = CPropertiesWnd::PaneFont(gui, gui);
    AuParameterGridCtrl* grid = m_pPane->GetGrid();
    EXPECT_EQ(grid->GetFont(), expected);
    EXPECT_EQ(m_pPane->GetTypeChoice()->GetFont(), expected);
    const int rowHeight = grid->GetRowHeight();

    const wxFont other(wxFontInfo(20).FaceName("DejaVu Serif").Bold());
    grid->SetFont(other);
    m_pPane->GetTypeChoice()->SetFont(other);
    ASSERT_GT(grid->GetRowHeight(), rowHeight);

    // The toolkit tells the frame, which passes the notice down to its panes.
    wxSysColourChangedEvent changed;
    changed.SetEventObject(m_pFrame);
    m_pFrame->ProcessWindowEvent(changed);
    EXPECT_EQ(grid->GetFont(), expected);
    EXPECT_EQ(m_pPane->GetTypeChoice()->GetFont(), expected);
    EXPECT_EQ(grid->GetRowHeight(), rowHeight);
}

TEST_F(PropertiesWndTest, PaneShowsTypeToolbarAndGrid)
{
    FillGrid();
    ZymUITest::ShowAndSettle(*m_pFrame);
    ZymUITest::ExpectImageNear(ZymUITest::CaptureWindow(*m_pFrame),
                               ZymTest::GoldenPath("properties_pane.png"), 12);
}

} // namespace
