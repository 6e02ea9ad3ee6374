// ASelectElementEvent: the document event raised when the selection of a view changed.
#pragma once

#include <ZymCoreService/ASignalEvent.h>
#include <ZymCoreData/AObjectId.h>

#include <set>

namespace ZymCore
{

class ADocument;
class ASelectElementEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<ASelectElementEvent>;

// The document is not owned. The id set is the raiser's own, referred to and not copied: it
// must outlive the event, and an observer that keeps the ids copies them.
class ASelectElementEvent : public ASignalEvent<ASelectElementEvent>
{
public:
    ASelectElementEvent(ADocument* document, const std::set<AObjectId>& elementIds);
    ASelectElementEvent(const ASelectElementEvent& other) = default;
    ASelectElementEvent& operator=(const ASelectElementEvent& other) = default;
    ~ASelectElementEvent();

    ADocument* GetDocument() const { return m_pDocument; }
    const std::set<AObjectId>& GetElementIds() const { return *m_pElementIds; }

private:
    ADocument* m_pDocument;
    const std::set<AObjectId>* m_pElementIds;
};

} // namespace ZymCore
