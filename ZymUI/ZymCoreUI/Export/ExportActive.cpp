// ExportActive: the current product type's element handed to the views library's export functions.
#include <ZymCoreUI/ExportActive.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreUI/CMainFrame.h>
#include <ZymCoreUI/COutputWnd.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuProductManager.h>
#include <ZymDataUI/AuProductType.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ATopoShapeElement.h>
#include <ZymDataView/AExportCommand.h>
#include <ZymDataView/AViewContext.h>

#include <wx/docview.h>
#include <wx/filename.h>

namespace ZymCore
{

namespace
{

long CurrentElement()
{
    return AuProductManager::Instance().GetCurrentProduct()->GetCurrentTypeElement();
}

// The title of the document in front without its extension ("Bracket" for Bracket.zcmp, the
// new document's own name for one never saved): what an export proposes to name its file.
std::wstring CurrentTitle()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    wxDocument* document = manager ? manager->GetCurrentDocument() : nullptr;
    if (!document)
        return std::wstring();
    const wxString title = document->GetUserReadableName();
    const wxString extension = wxFileName(title).GetExt();
    return (extension.empty() ? title : title.Left(title.length() - extension.length() - 1)).ToStdWstring();
}

// What the file written holds when the element's shapes are not those of the last regeneration of the
// document in front, which failed; empty when they are.
std::wstring EarlierModel()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    const auto* document = dynamic_cast<AuDocument*>(manager ? manager->GetCurrentDocument() : nullptr);
    return document && document->HoldsAnEarlierModel() ? LastGoodRunText : std::wstring();
}

// For the length of one export: whatever it logs (a failure, or a part of the model the file leaves
// out) is told as a failed run is told: the output pane holds the lines and then shows them in front,
// the first one selected and scrolled to, and the status bar says that line. An export that wrote its
// file and said nothing else says where it wrote it there. Without the frame the lines go to the log
// alone.
class ExportReport
{
public:
    ExportReport()
        : m_pFrame(CMainFrame::GetMainFrame()), m_pOutput(m_pFrame ? m_pFrame->GetOutputWnd() : nullptr)
    {
        m_Log = ALogEvent::RegisterObserver(
            [this](ALogEvent& event)
            {
                const int level = event.GetLogLevel();
                if (level == LOG_TRACE)
                    return;
                // The order the output pane lists them in: errors, failed checks, the rest.
                const int rank = level == LOG_ERROR ? 0 : level == LOG_CRITICAL ? 1 : 2;
                if (m_First.empty() || rank < m_FirstRank)
                {
                    m_First = event.GetMessage();
                    m_FirstRank = rank;
                }
            });
        if (m_pOutput)
            m_pOutput->BeginRun();
    }
    ExportReport(const ExportReport&) = delete;
    ExportReport& operator=(const ExportReport&) = delete;
    ~ExportReport()
    {
        m_Log.Disconnect();
        if (m_pOutput)
            m_pOutput->EndRun(true);
        if (!m_pFrame || !m_pFrame->GetStatusBar())
            return;
        if (!m_First.empty())
            m_pFrame->SetStatusText(wxString(m_First).BeforeFirst('\n'), 0);
        else if (!m_Written.empty())
            m_pFrame->SetStatusText(wxString(ExportedText) + wxString(m_Written), 0);
    }

    bool Told() const { return !m_First.empty(); }
    // The export wrote the file at `path`.
    void Wrote(const std::wstring& path) { m_Written = path; }

private:
    CMainFrame* m_pFrame;
    COutputWnd* m_pOutput;
    AEventHandle m_Log;
    std::wstring m_First;
    int m_FirstRank = 0;
    std::wstring m_Written;
};

} // namespace

const wchar_t* const LastGoodRunText = L"The last run failed: the file holds the model of the last good run";
const wchar_t* const NoModelText = L"Nothing was exported: the component has no model";
const wchar_t* const ExportedText = L"Exported to ";

bool ExportActiveTopoElement(const std::wstring& serviceName, AViewContext* context)
{
    const long id = CurrentElement();
    if (id == 0)
        return false;
    ExportReport report;
    // A component without a model is told so before the user is asked where to write it.
    if (ADocument* document = context ? context->GetDocument() : nullptr)
    {
        const auto element =
            std::dynamic_pointer_cast<ATopoShapeElement>(document->FindElement(AObjectId(id)));
        if (!element || element->GetTopoShapes().empty())
        {
            ALogEvent(LOG_ERROR, NoModelText).Raise();
            return false;
        }
    }
    std::wstring written;
    const bool exported = ExportTopoElement(serviceName, context, AObjectId(id), CurrentTitle(), &written);
    const std::wstring earlier = written.empty() ? std::wstring() : EarlierModel();
    if (!earlier.empty())
        ALogEvent(LOG_ERROR, earlier).Raise();
    if (exported && !written.empty())
        report.Wrote(written);
    // The one failure the export itself does not explain: an element without shapes.
    if (!exported && !report.Told())
        ALogEvent(LOG_ERROR, NoModelText).Raise();
    return exported;
}

bool ExportActiveSmartModel(AViewContext* context)
{
    const long id = CurrentElement();
    if (id == 0)
        return false;
    const ExportReport report;
    return ExportProceduralElement(context, AObjectId(id), CurrentTitle());
}

bool ExportActiveSmartAssembly(AViewContext* context)
{
    const long id = CurrentElement();
    if (id == 0)
        return false;
    const ExportReport report;
    return ExportAssemblyElement(context, AObjectId(id), CurrentTitle());
}

} // namespace ZymCore
