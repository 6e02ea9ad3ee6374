// ACloseDocumentEvent: the document event raised when a document starts closing, while its elements are all
// there.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

namespace ZymCore
{

class ADocument;
class ACloseDocumentEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<ACloseDocumentEvent>;

// The document is not owned.
class ACloseDocumentEvent : public ASignalEvent<ACloseDocumentEvent>
{
public:
    explicit ACloseDocumentEvent(ADocument* document);
    ACloseDocumentEvent(const ACloseDocumentEvent& other) = default;
    ACloseDocumentEvent& operator=(const ACloseDocumentEvent& other) = default;
    ~ACloseDocumentEvent();

    ADocument* GetDocument() const { return m_pDocument; }

private:
    ADocument* m_pDocument;
};

} // namespace ZymCore
