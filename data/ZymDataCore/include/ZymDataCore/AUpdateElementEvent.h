// AUpdateElementEvent: the document event raised after a document regenerated an element.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

#include <memory>

namespace ZymCore
{

class ADocument;
class AElement;
class AUpdateElementEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<AUpdateElementEvent>;

// The document is not owned; the element is shared.
class AUpdateElementEvent : public ASignalEvent<AUpdateElementEvent>
{
public:
    AUpdateElementEvent(ADocument* document, const std::shared_ptr<AElement>& element, unsigned int hints);
    AUpdateElementEvent(const AUpdateElementEvent& other) = default;
    AUpdateElementEvent& operator=(const AUpdateElementEvent& other) = default;
    ~AUpdateElementEvent();

    ADocument* GetDocument() const { return m_pDocument; }
    const std::shared_ptr<AElement>& GetElement() const { return m_pElement; }
    // The regeneration hints asked for.
    unsigned int GetHint() const { return m_Hints; }

private:
    ADocument* m_pDocument;
    std::shared_ptr<AElement> m_pElement;
    unsigned int m_Hints;
};

} // namespace ZymCore
