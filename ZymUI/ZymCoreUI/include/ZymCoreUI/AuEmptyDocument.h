// AuEmptyDocument: the document of the start page, which holds and saves nothing.
#pragma once

#include <wx/docview.h>

namespace ZymCore
{

// Its view names it ("Help"); a new one takes no number from the untitled-document count and
// tells its views that it was named.
class AuEmptyDocument : public wxDocument
{
    wxDECLARE_DYNAMIC_CLASS(AuEmptyDocument);

public:
    AuEmptyDocument() {}

    bool OnNewDocument() override;
    // Never asks to save.
    bool IsModified() const override { return false; }
};

} // namespace ZymCore
