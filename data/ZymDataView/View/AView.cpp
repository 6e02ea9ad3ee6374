// The abstract view: its editor manager, document and shared view context.
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/AView.h>
#include <ZymDataView/AView3d.h>
#include <ZymDataView/AViewContext.h>

namespace ZymCore
{

// Creates the editor manager and a context pointing back at this view, and joins them once both
// exist. SetDocument only stores the pointer; the drawing, sizing and database view methods are
// empty defaults for subclasses such as the one CreateView makes.
AView::AView()
    : m_pEditorMgr(new AEditorMgr()), m_pDocument(nullptr),
      m_pViewContext(std::make_shared<AViewContext>(this))
{
    m_pEditorMgr->Initialize(m_pViewContext);
}

AView::~AView() {}

// The caller owns the returned view.
AView* AView::CreateView()
{
    return new AView3d();
}

void AView::SetDocument(ADocument* document)
{
    m_pDocument = document;
}

ADBView* AView::GetDBView() const
{
    return nullptr;
}

bool AView::Initialize(AWindowHandle)
{
    return true;
}

void AView::Draw() {}

void AView::Redraw() {}

void AView::OnSize(int, int) {}

void AView::RequestDraw() {}

} // namespace ZymCore
