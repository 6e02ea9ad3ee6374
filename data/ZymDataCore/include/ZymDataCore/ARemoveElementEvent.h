// ARemoveElementEvent: the document event raised before an element is removed, while it is still filed
// everywhere.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

#include <memory>

namespace ZymCore
{

class ADocument;
class AElement;
class ARemoveElementEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<ARemoveElementEvent>;

// The document is not owned; the element is shared.
class ARemoveElementEvent : public ASignalEvent<ARemoveElementEvent>
{
public:
    ARemoveElementEvent(ADocument* document, const std::shared_ptr<AElement>& element);
    ARemoveElementEvent(const ARemoveElementEvent& other) = default;
    ARemoveElementEvent& operator=(const ARemoveElementEvent& other) = default;
    ~ARemoveElementEvent();

    ADocument* GetDocument() const { return m_pDocument; }
    const std::shared_ptr<AElement>& GetElement() const { return m_pElement; }

private:
    ADocument* m_pDocument;
    std::shared_ptr<AElement> m_pElement;
};

} // namespace ZymCore
