// AuDocument and AuEditDocument: new, close, save and open of component files, and the panel hints.
#include <ZymDataUI/AuArchiveString.h>
#include <ZymDataUI/AuDocManager.h>
#include <ZymDataUI/AuDocument.h>
#include <ZymDataUI/AuEditDocument.h>
#include <ZymDataUI/AuView.h>

#include <ZymCoreData/Serialize/AArchiveZipMFC.h>
#include <ZymCoreService/AFileDialogService.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AWriteFailure.h>
#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ARegenDocumentEvent.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/AUndoItem.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUpdateDocumentEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymUICore/AuPromptService.h>

#include <cerrno>
#include <cstring>
#include <exception>

wxIMPLEMENT_DYNAMIC_CLASS(ZymCore::AuDocument, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(ZymCore::AuEditDocument, ZymCore::AuDocument);

namespace ZymCore
{

namespace
{

// A file being read that counts the bytes taken from it, so that lengths can be checked against
// what is left.
class ACountingFile : public AFile
{
public:
    unsigned Read(void* buffer, unsigned count) override
    {
        const unsigned got = AFile::Read(buffer, count);
        m_Consumed += got;
        return got;
    }
    uint64_t Remaining() const
    {
        const uint64_t length = GetLength();
        return length > m_Consumed ? length - m_Consumed : 0;
    }

private:
    uint64_t m_Consumed = 0;
};

// The log, then the user when a prompt service is registered (none without a window).
void Report(const std::wstring& text)
{
    ALogEvent(LOG_ERROR, text).Raise();
    if (AuPromptService::GetService())
        AuPromptService::Message(text, L"Zymora", AuPromptService::Ok);
}

// Keeps the first error logged while it lives.
class FirstError
{
public:
    explicit FirstError(std::wstring& first)
        : m_Handle(ALogEvent::RegisterObserver(
              [&first](ALogEvent& event)
              {
                  if (first.empty() && event.GetLogLevel() >= LOG_ERROR)
                      first = event.GetMessage();
              }))
    {
    }
    ~FirstError() { m_Handle.Disconnect(); }
    FirstError(const FirstError&) = delete;
    FirstError& operator=(const FirstError&) = delete;

private:
    AEventHandle m_Handle;
};

// Why a file could not be opened for reading, from the open's errno.
std::wstring OpenFailure(int error)
{
    if (error == ENOENT)
        return L"the file does not exist";
    if (error == EINVAL)
        return L"it is not a regular file";
    return AStringUtil::Utf82W(std::strerror(error));
}

bool StartsWith(const std::wstring& text, const std::wstring& lead)
{
    return text.compare(0, lead.size(), lead) == 0;
}

// The number a text of digits holds; false for any other text or a number past 64 bits.
bool ReadCount(const std::wstring& text, uint64_t& count)
{
    if (text.empty() || text.size() > 19 || text.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    count = std::stoull(text);
    return true;
}

// "it is cut short: it ends after N of at least M bytes", N being the file's size and M that size with
// the bytes a record missed (`needed` of which `present` were there): the user counts the file's bytes,
// not those of a record inside it.
std::wstring CutShort(const std::wstring& present, const std::wstring& needed, uint64_t fileSize)
{
    uint64_t there = 0, wanted = 0;
    if (!ReadCount(present, there) || !ReadCount(needed, wanted) || wanted < there)
        return L"it is cut short";
    return L"it is cut short: it ends after " + std::to_wstring(fileSize) + L" of at least " +
           std::to_wstring(fileSize + (wanted - there)) + L" bytes";
}

// Why the file was refused, in a user's terms, from the reader's report ("Cannot load <what>:
// <reason>") and the file's size: a record that ends before its bytes do is a file cut short; lengths no
// component file holds (every text file's first four bytes make one) or a file the reader refused
// without a word are no component file; compressed bytes that do not unpack are damage. Any other
// reason as the reader gave it.
std::wstring LoadFailure(const std::wstring& report, uint64_t fileSize)
{
    const std::wstring lead = L"Cannot load ";
    const std::wstring::size_type colon = report.find(L": ");
    const std::wstring reason =
        StartsWith(report, lead) && colon != std::wstring::npos ? report.substr(colon + 2) : report;
    const std::wstring cut = L"it is cut short";
    // "the archive ends after D of C bytes": D of a record's C bytes were there.
    const std::wstring endsAfter = L"the archive ends after ";
    const std::wstring of = L" of ";
    const std::wstring bytes = L" bytes";
    if (StartsWith(reason, endsAfter))
    {
        const std::wstring counts = reason.substr(endsAfter.size());
        const std::wstring::size_type at = counts.find(of);
        if (at == std::wstring::npos || counts.size() < at + of.size() + bytes.size() ||
            counts.compare(counts.size() - bytes.size(), bytes.size(), bytes) != 0)
            return cut;
        return CutShort(counts.substr(0, at),
                        counts.substr(at + of.size(), counts.size() - bytes.size() - at - of.size()),
                        fileSize);
    }
    if (StartsWith(reason, L"the archive ends") || StartsWith(reason, L"the file is shorter than"))
        return cut;
    // "the compressed length N exceeds the M bytes present": M of N bytes were there.
    const std::wstring packed = L"the compressed length ";
    const std::wstring exceeds = L" exceeds the ";
    const std::wstring present = L" bytes present";
    const std::wstring::size_type at = reason.find(exceeds);
    if (StartsWith(reason, packed) && at != std::wstring::npos && reason.size() > present.size() &&
        reason.compare(reason.size() - present.size(), present.size(), present) == 0)
    {
        const std::wstring needed = reason.substr(packed.size(), at - packed.size());
        const std::wstring::size_type from = at + exceeds.size();
        return CutShort(reason.substr(from, reason.size() - present.size() - from), needed, fileSize);
    }
    if (reason.empty() || (reason.find(L" length ") != std::wstring::npos &&
                           (reason.find(L" is out of range") != std::wstring::npos ||
                            reason.find(L" cannot come from ") != std::wstring::npos)))
        return L"it is not a component file";
    if (StartsWith(reason, L"the compressed data is damaged") || StartsWith(reason, L"the data expands to"))
        return L"it is damaged";
    return reason;
}

AuDocument::NewDocumentHandler& GetNewDocumentHandler()
{
    static AuDocument::NewDocumentHandler s_Handler;
    return s_Handler;
}

} // namespace

AuDocument::AuDocument() : m_pDocument(new ADocument())
{
    m_Observers.push_back(AAddElementEvent::RegisterObserver([this](AAddElementEvent& event)
                                                             { MarkModified(event.GetDocument()); }));
    m_Observers.push_back(ARemoveElementEvent::RegisterObserver([this](ARemoveElementEvent& event)
                                                                { MarkModified(event.GetDocument()); }));
    m_Observers.push_back(AUpdateElementEvent::RegisterObserver([this](AUpdateElementEvent& event)
                                                                { MarkModified(event.GetDocument()); }));
    m_Observers.push_back(AUpdateElementPropertyEvent::RegisterObserver(
        [this](AUpdateElementPropertyEvent& event) { MarkModified(event.GetDocument()); }));
    m_Observers.push_back(AUpdateDocumentEvent::RegisterObserver([this](AUpdateDocumentEvent& event)
                                                                 { MarkModified(event.GetDocument()); }));
}

AuDocument::~AuDocument()
{
    for (AEventHandle& handle : m_Observers)
        handle.Disconnect();
}

void AuDocument::MarkModified(ADocument* document)
{
    if (document != m_pDocument.get() || m_IgnoreChanges)
        return;
    m_InCoreChange = true;
    Modify(true);
    m_InCoreChange = false;
    // An undo or redo raises its events before its step has moved between the lists, an edit before
    // its transaction is filed: the lists are looked at once every event of the change was handled. A
    // change that left them as they were was not recorded, and undo cannot take it back.
    if (m_CheckQueued)
        return;
    m_CheckQueued = true;
    CallAfter(
        [this, saves = m_Saves]
        {
            m_CheckQueued = false;
            // The changes looked for were saved meanwhile.
            if (saves != m_Saves)
                return;
            const UndoMark mark = CurrentUndoMark();
            if (mark == m_LastMark)
                m_ChangedOffRecord = true;
            m_LastMark = mark;
            if (IsModified() && AtSavedState())
                wxDocument::Modify(false);
        });
}

AuDocument::UndoMark AuDocument::CurrentUndoMark() const
{
    UndoMark mark;
    if (const AUndoManager* undo = m_pDocument ? m_pDocument->GetUndoManager() : nullptr)
    {
        mark.undoSteps = undo->GetUndoList().size();
        mark.lastUndo = undo->GetUndoList().empty() ? nullptr : undo->GetUndoList().back().get();
        mark.redoSteps = undo->GetRedoList().size();
        mark.lastRedo = undo->GetRedoList().empty() ? nullptr : undo->GetRedoList().back().get();
    }
    return mark;
}

void AuDocument::Modify(bool modified)
{
    if (!modified)
    {
        const AUndoManager* undo = m_pDocument ? m_pDocument->GetUndoManager() : nullptr;
        m_pSavedStep = undo && !undo->GetUndoList().empty() ? undo->GetUndoList().back() : nullptr;
        m_SavedSteps = undo ? undo->GetUndoList().size() : 0;
        m_ChangedOffRecord = false;
        m_LastMark = CurrentUndoMark();
        ++m_Saves;
    }
    else if (!m_InCoreChange)
        m_ChangedOffRecord = true;
    wxDocument::Modify(modified);
}

bool AuDocument::AtSavedState() const
{
    const AUndoManager* undo = m_pDocument ? m_pDocument->GetUndoManager() : nullptr;
    if (!undo || m_ChangedOffRecord || undo->GetUndoList().size() != m_SavedSteps)
        return false;
    return (undo->GetUndoList().empty() ? nullptr : undo->GetUndoList().back()) == m_pSavedStep;
}

bool AuDocument::OnNewDocument()
{
    // The base asks the doc manager for a name; a document used without one only resets its state.
    if (GetDocumentManager())
    {
        if (!wxDocument::OnNewDocument())
            return false;
    }
    else
        SetDocumentSaved(false);
    m_pDocument->New();
    {
        AUndoSetter noUndo(m_pDocument.get());
        if (GetNewDocumentHandler())
            GetNewDocumentHandler()(this);
    }
    Modify(false);
    InitialUpdateViews();
    return true;
}

bool AuDocument::OnOpenDocument(const wxString& file)
{
    if (!wxDocument::OnOpenDocument(file))
        return false;
    InitialUpdateViews();
    // The model read is shown whole, as Fit All shows it, not at the default camera's size.
    for (wxView* view : GetViewsVector())
        if (AuView* auView = dynamic_cast<AuView*>(view))
            auView->FitWhenShown();
    return true;
}

bool AuDocument::OnCreate(const wxString& path, long flags)
{
    if (!(flags & wxDOC_NEW) && !path.empty())
    {
        if (!DoOpenDocument(path))
            return false;
        m_ReadOnCreate = path;
    }
    return wxDocument::OnCreate(path, flags);
}

void AuDocument::InitialUpdateViews()
{
    for (wxView* view : GetViewsVector())
    {
        if (AuView* auView = dynamic_cast<AuView*>(view))
            auView->OnInitialUpdate();
    }
}

bool AuDocument::OnCloseDocument()
{
    m_pDocument->Close();
    const bool closed = wxDocument::OnCloseDocument();
    Modify(false);
    return closed;
}

bool AuDocument::OnSaveModified()
{
    if (!IsModified())
        return true;
    const std::wstring name = GetUserReadableName().ToStdWstring();
    const int choice =
        AuPromptService::Ask(L"Zymora", L"Save changes to " + name + L"?", {L"Save", L"Don't Save"});
    if (choice == 0)
        return Save();
    if (choice == 1)
    {
        Modify(false);
        return true;
    }
    return false;
}

bool AuDocument::SaveAs()
{
    wxDocTemplate* docTemplate = GetDocumentTemplate();
    if (!docTemplate)
        return false;
    AFileDialogService::Request request;
    request.mode = AFileDialogService::Save;
    request.title = L"Save As";
    request.defaultExtension = docTemplate->GetDefaultExtension().ToStdWstring();
    request.initialName = GetUserReadableName().ToStdWstring();
    request.filter = AuDocManager::MakeFilter(&docTemplate, 1);
    std::wstring path;
    if (!AFileDialogService::Ask(request, path))
        return false;
    const wxString file(path);
    if (!OnSaveDocument(file))
        return false;
    SetTitle(wxFileNameFromPath(file));
    SetFilename(file, true);
    if (GetDocumentManager() &&
        (AuDocManager::IsFileOf(*docTemplate, file) || docTemplate->FileMatchesTemplate(file)))
        GetDocumentManager()->AddFileToHistory(file);
    return true;
}

void AuDocument::UpdateViewsAndPanels(wxView* /*sender*/, unsigned int hint, wxObject* object)
{
    if (GetPanelUpdater())
        GetPanelUpdater()(hint, object);
}

void AuDocument::OnGetScript(std::wstring*& /*script*/) {}

AuDocument::PanelUpdater& AuDocument::GetPanelUpdater()
{
    static PanelUpdater s_Updater;
    return s_Updater;
}

void AuDocument::SetPanelUpdater(const PanelUpdater& updater)
{
    GetPanelUpdater() = updater;
}

void AuDocument::SetNewDocumentHandler(const NewDocumentHandler& handler)
{
    GetNewDocumentHandler() = handler;
}

bool AuDocument::DoSaveDocument(const wxString& file)
{
    const std::wstring path = file.ToStdWstring();
    AFile out;
    std::wstring reason;
    bool saved = out.Open(path, AFile::modeCreate | AFile::modeWrite);
    if (!saved)
        reason = AWriteFailure::SystemReason(errno);
    else
    {
        try
        {
            AFileArchive archive(&out, AFileArchive::store);
            uint64_t remaining = 0;
            saved = Serialize(archive, path, remaining);
            if (saved)
                out.Close();
        }
        catch (const std::exception& error)
        {
            saved = false;
            reason = AWriteFailure::ReasonOf(error);
        }
        if (!saved)
            out.Abort();
    }
    if (!saved)
        Report(AWriteFailure::Text(L"component", path, reason));
    return saved;
}

namespace
{
AuDocument::HeldReadFailure*& HeldFailure()
{
    static AuDocument::HeldReadFailure* s_Held = nullptr;
    return s_Held;
}
} // namespace

AuDocument::HeldReadFailure::HeldReadFailure() : m_Outer(HeldFailure())
{
    HeldFailure() = this;
}

AuDocument::HeldReadFailure::~HeldReadFailure()
{
    HeldFailure() = m_Outer;
}

bool AuDocument::DoOpenDocument(const wxString& file)
{
    if (!m_ReadOnCreate.empty() && file == m_ReadOnCreate)
    {
        m_ReadOnCreate.clear();
        return true;
    }
    const std::wstring path = file.ToStdWstring();
    // The reader tells why it stops in the log; the user is told that reason with the file's name.
    std::wstring why, reason;
    const FirstError watch(why);
    bool loaded = false;
    uint64_t fileSize = 0;
    m_ReadFailure.clear();
    {
        // What the read says is what this regeneration said, the ids and text after the core record
        // included, so that whoever reports it knows the whole document by the end.
        const ARegenDocumentEvent::Scope regeneration(m_pDocument.get());
        ACountingFile in;
        loaded = in.Open(path, AFile::modeRead);
        if (!loaded)
            why = OpenFailure(errno);
        else
        {
            fileSize = in.Remaining();
            try
            {
                AFileArchive archive(&in, AFileArchive::load);
                uint64_t remaining = in.Remaining();
                loaded = Serialize(archive, path, remaining);
            }
            catch (const std::exception&)
            {
                loaded = false;
            }
            in.Close();
        }
        // Known before the regeneration ends, so that its report leaves the reader's lines to this one.
        if (!loaded)
        {
            reason = LoadFailure(why, fileSize);
            m_ReadFailure = L"Failed to load document \"" + path + L"\": " + reason + L".";
        }
    }
    if (!loaded)
    {
        // Whatever the failed read changed is no edit to keep: closing the document asks nothing.
        Modify(false);
        std::wstring failure;
        failure.swap(m_ReadFailure);
        if (HeldReadFailure* held = HeldFailure())
        {
            held->m_Reason = reason;
            ALogEvent(LOG_ERROR, failure).Raise();
        }
        else
            Report(failure);
        return false;
    }
    Modify(false);
    return true;
}

bool AuDocument::Serialize(AFileArchive& archive, const std::wstring& path, uint64_t& remaining)
{
    AArchiveZipMFC zip(archive);
    zip.SetFile(path);
    if (archive.IsStoring())
        return m_pDocument->Save(zip);
    const bool loaded = m_pDocument->Load(zip);
    if (ACountingFile* counted = dynamic_cast<ACountingFile*>(archive.GetFile()))
        remaining = counted->Remaining();
    return loaded;
}

AuEditDocument::AuEditDocument() : m_TypeElementId(0), m_InstanceId(0) {}

void AuEditDocument::UpdateViewsAndPanels(wxView* sender, unsigned int hint, wxObject* object)
{
    AuDocument::UpdateViewsAndPanels(sender, hint, object);
    if (hint != 101)
        return;
    const bool ignoring = m_IgnoreChanges;
    m_IgnoreChanges = true;
    AUpdateElementPropertyEvent(GetDocument(), GetDocument()->FindElement(m_TypeElementId)).Raise();
    m_IgnoreChanges = ignoring;
}

const wchar_t* const AuEditDocument::NotRunText =
    L"The script shown has not been run: press Run (F5) to build it";

bool AuEditDocument::IsScriptTextRun() const
{
    const std::shared_ptr<AElement> element = GetDocument()->FindElement(AObjectId(m_TypeElementId));
    const AScriptContent* script = nullptr;
    if (const auto* component = dynamic_cast<const AProceduralElement*>(element.get()))
        script = component->GetGeometryScript().get();
    else if (const auto* assembly = dynamic_cast<const AAssemblyElement*>(element.get()))
        script = assembly->GetGeometryScript().get();
    return !script || !script->m_FileUrl.empty() || script->m_Content == m_ScriptText;
}

bool AuEditDocument::DoOpenDocument(const wxString& file)
{
    if (!AuDocument::DoOpenDocument(file))
        return false;
    if (!IsScriptTextRun())
        SetRunOutcome(NotRunText);
    return true;
}

void AuEditDocument::OnGetScript(std::wstring*& script)
{
    script = &m_ScriptText;
}

bool AuEditDocument::Serialize(AFileArchive& archive, const std::wstring& path, uint64_t& remaining)
{
    if (!AuDocument::Serialize(archive, path, remaining))
        return false;
    if (archive.IsStoring())
    {
        archive << static_cast<int32_t>(m_TypeElementId) << static_cast<int32_t>(m_InstanceId);
        WriteArchiveString(archive, m_ScriptText);
        return true;
    }
    if (remaining < 8)
        return false;
    int32_t typeId = 0;
    int32_t instanceId = 0;
    archive >> typeId >> instanceId;
    remaining -= 8;
    m_ScriptText = ReadArchiveString(archive, remaining);
    m_TypeElementId = typeId;
    m_InstanceId = instanceId;
    return true;
}

} // namespace ZymCore
