// AUpdateDocumentEvent: the document event raised after undo or redo added or removed an element.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

namespace ZymCore
{

class ADocument;
class AUpdateDocumentEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<AUpdateDocumentEvent>;

// The document is not owned.
class AUpdateDocumentEvent : public ASignalEvent<AUpdateDocumentEvent>
{
public:
    explicit AUpdateDocumentEvent(ADocument* document);
    AUpdateDocumentEvent(const AUpdateDocumentEvent& other) = default;
    AUpdateDocumentEvent& operator=(const AUpdateDocumentEvent& other) = default;
    ~AUpdateDocumentEvent();

    ADocument* GetDocument() const { return m_pDocument; }

private:
    ADocument* m_pDocument;
};

} // namespace ZymCore
