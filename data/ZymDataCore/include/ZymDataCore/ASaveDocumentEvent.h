// ASaveDocumentEvent: the document event the save announcement; observers may register for it.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

namespace ZymCore
{

class ADocument;
class ASaveDocumentEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<ASaveDocumentEvent>;

// The document is not owned.
class ASaveDocumentEvent : public ASignalEvent<ASaveDocumentEvent>
{
public:
    explicit ASaveDocumentEvent(ADocument* document);
    ASaveDocumentEvent(const ASaveDocumentEvent& other) = default;
    ASaveDocumentEvent& operator=(const ASaveDocumentEvent& other) = default;
    ~ASaveDocumentEvent();

    ADocument* GetDocument() const { return m_pDocument; }

private:
    ADocument* m_pDocument;
};

} // namespace ZymCore
