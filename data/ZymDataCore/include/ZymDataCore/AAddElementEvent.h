// AAddElementEvent: the document event raised once an element was filed in a document, its tables and its
// graph.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

#include <memory>

namespace ZymCore
{

class ADocument;
class AElement;
class AAddElementEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<AAddElementEvent>;

// The document is not owned; the element is shared.
class AAddElementEvent : public ASignalEvent<AAddElementEvent>
{
public:
    AAddElementEvent(ADocument* document, const std::shared_ptr<AElement>& element);
    AAddElementEvent(const AAddElementEvent& other) = default;
    AAddElementEvent& operator=(const AAddElementEvent& other) = default;
    ~AAddElementEvent();

    ADocument* GetDocument() const { return m_pDocument; }
    const std::shared_ptr<AElement>& GetElement() const { return m_pElement; }

private:
    ADocument* m_pDocument;
    std::shared_ptr<AElement> m_pElement;
};

} // namespace ZymCore
