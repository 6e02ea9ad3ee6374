// ALoadDocumentEvent: the document event raised once a document was read and every element regenerated.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

namespace ZymCore
{

class ADocument;
class ALoadDocumentEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<ALoadDocumentEvent>;

// The document is not owned.
class ALoadDocumentEvent : public ASignalEvent<ALoadDocumentEvent>
{
public:
    explicit ALoadDocumentEvent(ADocument* document);
    ALoadDocumentEvent(const ALoadDocumentEvent& other) = default;
    ALoadDocumentEvent& operator=(const ALoadDocumentEvent& other) = default;
    ~ALoadDocumentEvent();

    ADocument* GetDocument() const { return m_pDocument; }

private:
    ADocument* m_pDocument;
};

} // namespace ZymCore
