// CLibraryPanel: the docking toolbox of the library folder, whose tools place packed models in the view.
#pragma once

#include <ZymDataUI/AuPanelView.h>
#include <ZymUICore/CMFCToolBoxEx.h>

#include <map>
#include <string>

// Panel flag 2. Each subfolder of the product type's library folder is a page, each ".zsmm" (packed
// model) or ".zsam" (packed assembly) file in it a button labelled with the file's stem; folders and
// files come in code-point order of their names. A click reaches the frame as a menu command with the
// pane's id, and the frame calls OnSelLibraryItem. F5 scans again. Enabled only while a view is current.
class CLibraryPanel : public CMFCToolBoxEx, public ZymCore::AuPanelView
{
public:
    // Item kinds of m_Items.
    enum ItemKind
    {
        PackedModel = 1,
        PackedAssembly = 2
    };
    enum
    {
        ID_TOOL_STRIP = 316,
        // A page holds at most this many buttons, so that page × 1000 + button names one button.
        MaxButtonsPerPage = 1000
    };

    CLibraryPanel();
    ~CLibraryPanel() override;

    // Creates the toolbox and, when the panel mask has bit 2, scans the current product type's
    // library folder; false when the window could not be made.
    bool Create(wxWindow* parent, wxWindowID id);

    // Takes the root (a path ending in "/") as the pane's root and adds a page per subfolder with its
    // model buttons; a missing root gives the level-2 log event "Library Folder doesn't exist!" and adds
    // nothing.
    void LoadLibraryFolder(const std::wstring& root);
    // Removes every page and item and scans the pane's root again.
    void Rescan();
    // Places the last clicked tool's file in the current view through the current product type.
    void OnSelLibraryItem();

    void OnActiveNewView() override;

    const std::wstring& GetRoot() const { return m_strRoot; }
    const std::map<int, int>& GetItems() const { return m_Items; }

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    std::wstring m_strRoot;
    // Key page × 1000 + button; value the item kind.
    std::map<int, int> m_Items;
    // The resource library current at creation (the shell's), read by every scan.
    void* m_hResources = nullptr;
};
