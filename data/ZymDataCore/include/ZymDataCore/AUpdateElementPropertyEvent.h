// AUpdateElementPropertyEvent: the document event raised after the user edited an element's properties.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

#include <memory>

namespace ZymCore
{

class ADocument;
class AElement;
class AUpdateElementPropertyEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<AUpdateElementPropertyEvent>;

// The document is not owned; the element is shared.
class AUpdateElementPropertyEvent : public ASignalEvent<AUpdateElementPropertyEvent>
{
public:
    AUpdateElementPropertyEvent(ADocument* document, const std::shared_ptr<AElement>& element);
    AUpdateElementPropertyEvent(const AUpdateElementPropertyEvent& other) = default;
    AUpdateElementPropertyEvent& operator=(const AUpdateElementPropertyEvent& other) = default;
    ~AUpdateElementPropertyEvent();

    ADocument* GetDocument() const { return m_pDocument; }
    const std::shared_ptr<AElement>& GetElement() const { return m_pElement; }

private:
    ADocument* m_pDocument;
    std::shared_ptr<AElement> m_pElement;
};

} // namespace ZymCore
