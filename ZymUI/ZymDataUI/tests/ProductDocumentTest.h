// The fixture of the product mode tests: a new component document made in one mode, current in a
// doc manager.
#pragma once

#include "DataViewTestUtil.h"
#include "DocumentFiles.h"
#include "UICoreTestUtil.h"

#include <ZymDataCore/ADocument.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataUI/AuPropertyContext.h>
#include <ZymUICore/AuParameterGridCtrl.h>

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/frame.h>

#include <memory>

namespace ZymTest
{

// A view that draws nothing: it only makes its document the doc manager's current one.
class BareView : public wxView
{
public:
    void OnDraw(wxDC*) override {}
};

// A component document that outlives its last view (the test deletes it) and saves without a manager.
class HeldDocument : public TestEditDocument
{
public:
    void OnChangedViewList() override {}
};

// The mode is current, and File New's handler the one the library's start-up files (another test may
// have replaced it), while the test runs; the document is made through that handler.
class ProductDocumentTest : public ::testing::Test
{
protected:
    explicit ProductDocumentTest(ZymCore::ProductType::Enum mode) : m_Mode(mode) {}

    void SetUp() override
    {
        using namespace ZymCore;
        ZYM_REQUIRE_WX();
        previous = AuProductManager::Instance().GetCurrentProduct()->GetType();
        AuProductManager::Instance().SetCurrentProduct(m_Mode);
        AuDocument::SetNewDocumentHandler(
            [](AuDocument* document)
            { AuProductManager::Instance().GetCurrentProduct()->OnNewDocument(document); });
        manager = new wxDocManager();
        document = new HeldDocument();
        manager->AddDocument(document);
        ASSERT_TRUE(document->OnNewDocument());
        bare = new BareView();
        bare->SetDocument(document);
        manager->ActivateView(bare, true);
    }
    void TearDown() override
    {
        delete bare;
        delete document;
        delete manager;
        if (wxTheApp != nullptr)
            ZymCore::AuProductManager::Instance().SetCurrentProduct(previous);
        ZymCore::AuDocument::SetNewDocumentHandler(ZymCore::AuDocument::NewDocumentHandler());
    }
    // Whether SetUp made the document.
    bool Ready() const { return bare != nullptr; }

    ZymCore::ADocument& Core() { return *document->GetDocument(); }
    // The document's type element, when it is an Element.
    template <class Element> std::shared_ptr<Element> TypeElement()
    {
        return std::dynamic_pointer_cast<Element>(
            Core().FindElement(ZymCore::AObjectId(document->m_TypeElementId)));
    }

    ZymCore::ProductType::Enum previous = ZymCore::ProductType::Editor;
    wxDocManager* manager = nullptr;
    HeldDocument* document = nullptr;
    BareView* bare = nullptr;

private:
    ZymCore::ProductType::Enum m_Mode;
};

// A view of a document over a recording window and a parameter grid in a frame of its own, with the
// properties context that names both; the view and the frame go with it.
class GridOnView
{
public:
    explicit GridOnView(ZymCore::ADocument& document)
    {
        view.SetDocument(&document);
        view.Initialize(nullptr);
        frame = new wxFrame(nullptr, wxID_ANY, "Properties");
        grid = new AuParameterGridCtrl();
        grid->Create(frame, wxID_ANY);
        context.m_ViewContext = view.GetViewContext();
        context.m_GridCtrl = grid;
    }
    ~GridOnView()
    {
        view.Destroy();
        frame->Destroy();
    }
    GridOnView(const GridOnView&) = delete;
    GridOnView& operator=(const GridOnView&) = delete;

    ScopedRecordingService service;
    ZymCore::AView3d view;
    wxFrame* frame = nullptr;
    AuParameterGridCtrl* grid = nullptr;
    ZymCore::AuPropertyContext context;
};

} // namespace ZymTest
