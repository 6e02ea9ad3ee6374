// ARegenDocumentEvent: the document event raised as a regeneration of a document begins and as it ends.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

namespace ZymCore
{

class ADocument;
class ARegenDocumentEvent;
// One signal for the whole process, owned by the document-model library.
extern template class ASignalEvent<ARegenDocumentEvent>;

// Raised with Begin before RegenElement (any hints but 0) or RegenAllElements regenerates anything and
// with End once it finished, also when it ends by an exception; what is logged between the two is what
// the regeneration said. Regenerations may nest (an element that regenerates another one): each Begin
// has its End. The document is not owned.
class ARegenDocumentEvent : public ASignalEvent<ARegenDocumentEvent>
{
public:
    enum Phase
    {
        Begin,
        End
    };

    ARegenDocumentEvent(ADocument* document, Phase phase);
    ARegenDocumentEvent(const ARegenDocumentEvent& other) = default;
    ARegenDocumentEvent& operator=(const ARegenDocumentEvent& other) = default;
    ~ARegenDocumentEvent();

    ADocument* GetDocument() const { return m_pDocument; }
    Phase GetPhase() const { return m_Phase; }

    // Raises Begin as it is made and End as it goes.
    class Scope
    {
    public:
        explicit Scope(ADocument* document);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        ADocument* m_pDocument;
    };

private:
    ADocument* m_pDocument;
    Phase m_Phase;
};

} // namespace ZymCore
