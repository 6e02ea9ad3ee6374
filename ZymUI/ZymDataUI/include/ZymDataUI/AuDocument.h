// AuDocument: a wx document that owns one core document and saves it in the component file layout.
#pragma once

#include <ZymCoreService/AEventHandle.h>

#include <wx/docview.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZymCore
{

class ADocument;
class AFileArchive;
class AUndoItem;

// The file holds the core document's compressed XML record (L, C, the C bytes); AuEditDocument adds
// its fields after it. Saving writes a temporary file beside the target and moves it over the target
// only when everything was written: a failed save answers false, keeps the document modified, leaves
// the old file and tells the user which file and why (AWriteFailure: "Cannot write the component file
// <path>: Permission denied"). A failed open ("Failed to load
// document!") answers false, so the doc manager opens nothing. The doc manager's open reads the file
// before the document's view is made, so a file that cannot be read never shows a window. Reading a
// file is one regeneration of the document: ARegenDocumentEvent Begin and End bracket it. Any add, remove or
// update event of the core document marks this document modified; New, a save and an open clear the mark.
// Works without a wx application or doc manager; messages go to the log and, when one is registered, the
// prompt service.
class AuDocument : public wxDocument
{
    wxDECLARE_DYNAMIC_CLASS(AuDocument);

public:
    // Called with each hint after the documents' own handling; the panel manager registers itself.
    typedef std::function<void(unsigned int hint, wxObject* object)> PanelUpdater;
    // The current product type's part of File New.
    typedef std::function<void(AuDocument* document)> NewDocumentHandler;

    AuDocument();
    ~AuDocument() override;

    ADocument* GetDocument() const { return m_pDocument.get(); }

    // Core New, then the product type's handler with undo recording off; unmodified afterwards; then
    // the views' initial update.
    bool OnNewDocument() override;
    // The wx open, then the views' initial update.
    bool OnOpenDocument(const wxString& file) override;
    // Closes the core document, then the wx document.
    bool OnCloseDocument() override;
    // Asks through the prompt service: save, discard, or cancel (false: the document stays open).
    bool OnSaveModified() override;
    // Asks the file dialog service for the path (the template's filter and extension), then saves.
    bool SaveAs() override;
    // Modified false marks the document's saved state (its undo list as it stands); modified true
    // outside the core document's events (the script text) is a change undo cannot take back. Once
    // the events of an undo or redo are handled, a document whose undo list stands where it was saved,
    // with no such change since, is unmodified again.
    void Modify(bool modified) override;
    // An open through the doc manager (no wxDOC_NEW) reads the file first; false when it cannot be read
    // (told as a failed open), and no view is made. Then the template's view.
    bool OnCreate(const wxString& path, long flags) override;

    // Every panel hears the hint; the sender is not passed on.
    virtual void UpdateViewsAndPanels(wxView* sender, unsigned int hint, wxObject* object);
    // The document's script text; none here.
    virtual void OnGetScript(std::wstring*& script);

    // What the status bar says of the document's last regeneration when it did not end well; empty
    // when it ended well or none ran.
    const std::wstring& GetRunOutcome() const { return m_RunOutcome; }
    void SetRunOutcome(const std::wstring& outcome) { m_RunOutcome = outcome; }
    // The trace line the document's last regeneration printed; empty when it printed none.
    const std::wstring& GetRunTrace() const { return m_RunTrace; }
    void SetRunTrace(const std::wstring& trace) { m_RunTrace = trace; }
    // Counts one more run of the document's script in this session and returns its number, from 1.
    unsigned int CountRun() { return ++m_Runs; }
    // Whether the shapes the document holds are those of an earlier regeneration than its last one,
    // which failed and left them as they were: the last good run's.
    bool HoldsAnEarlierModel() const { return m_EarlierModel; }
    void SetHoldsAnEarlierModel(bool earlier) { m_EarlierModel = earlier; }
    // Set while the regeneration of a read that failed ends: the one line that tells the user why
    // ("Failed to load document ..."), which the document logs and shows once the read is over, in
    // place of the reader's own lines. Empty otherwise.
    const std::wstring& GetReadFailure() const { return m_ReadFailure; }

    // While one lives (on the UI thread), a read that fails logs its line but shows no message box,
    // and the holder keeps the reason the line gives ("it is not a component file"), for its owner to
    // tell the user once, in one message with what follows from it.
    class HeldReadFailure
    {
    public:
        HeldReadFailure();
        ~HeldReadFailure();
        HeldReadFailure(const HeldReadFailure&) = delete;
        HeldReadFailure& operator=(const HeldReadFailure&) = delete;
        // Empty while no read failed.
        const std::wstring& Reason() const { return m_Reason; }

    private:
        friend class AuDocument;
        std::wstring m_Reason;
        HeldReadFailure* m_Outer;
    };

    static void SetPanelUpdater(const PanelUpdater& updater);
    static void SetNewDocumentHandler(const NewDocumentHandler& handler);

protected:
    bool DoSaveDocument(const wxString& file) override;
    bool DoOpenDocument(const wxString& file) override;

    // Writes or reads this document's fields; false or an exception fails the save or the open.
    // `remaining` counts the bytes left in a file being read and is kept up to date by readers.
    virtual bool Serialize(AFileArchive& archive, const std::wstring& path, uint64_t& remaining);

    static PanelUpdater& GetPanelUpdater();

    // While set, the core document's events do not mark this document modified (an event raised only
    // to tell the panels is no change).
    bool m_IgnoreChanges = false;

private:
    void MarkModified(ADocument* document);
    // Each AuView binds itself to the core document once it was made new or read.
    void InitialUpdateViews();

    // Where the undo and redo lists stand: their lengths and last steps.
    struct UndoMark
    {
        std::size_t undoSteps = 0;
        const AUndoItem* lastUndo = nullptr;
        std::size_t redoSteps = 0;
        const AUndoItem* lastRedo = nullptr;
        bool operator==(const UndoMark& other) const
        {
            return undoSteps == other.undoSteps && lastUndo == other.lastUndo &&
                   redoSteps == other.redoSteps && lastRedo == other.lastRedo;
        }
    };
    UndoMark CurrentUndoMark() const;
    // Whether the document is as it was saved: its undo list ends with the step it ended with then,
    // and nothing undo does not record changed since.
    bool AtSavedState() const;

    std::unique_ptr<ADocument> m_pDocument;
    std::vector<AEventHandle> m_Observers;
    // The saved state: the last undo step then (null with none), the number of steps, and whether a
    // change undo does not record came since.
    std::shared_ptr<AUndoItem> m_pSavedStep;
    std::size_t m_SavedSteps = 0;
    bool m_ChangedOffRecord = false;
    bool m_InCoreChange = false;
    bool m_CheckQueued = false;
    // Counts the times the document was marked unmodified (saved, read, made new).
    unsigned int m_Saves = 0;
    // The lists as the last look at them found them: core changes that leave them so were not recorded.
    UndoMark m_LastMark;
    std::wstring m_RunOutcome;
    std::wstring m_RunTrace;
    unsigned int m_Runs = 0;
    std::wstring m_ReadFailure;
    bool m_EarlierModel = false;
    // The file OnCreate read, which the doc manager's open that follows does not read again.
    wxString m_ReadOnCreate;
};

} // namespace ZymCore
