// ADocument: one component document: its elements and tables under object ids, the id counter, its
// undo manager and its regeneration graph.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AObjectId.h>

#include <map>
#include <memory>
#include <vector>

namespace ZymCore
{

class AArchive;
class AAtomRelation;
class AElement;
class AElementTable;
class AParameterItem;
class ARegenGraph;
class AUndoManager;

// A document is born with the four empty system tables (ASystemId), no element and the counter at
// 100000. Element ids come from the counter and are never reused until Close; an element is filed
// under its own id and points back to the document. Every change goes through these operations,
// which announce it through the document events. Iteration over elements and tables is in
// ascending id order. Documents are not copied. The XML form is the element "ADocument" holding
// m_ObjectId, m_Tables and m_Elements; reading merges into the maps and then normalises ids and
// table members.
class ADocument : public AObject
{
    ZYM_OBJECT(ADocument, AObject)

public:
    typedef std::map<AObjectId, std::shared_ptr<AElement>> ElementMap;
    typedef std::map<AObjectId, std::shared_ptr<AElementTable>> TableMap;

    ADocument();
    ADocument(const ADocument&) = delete;
    ADocument& operator=(const ADocument&) = delete;
    // Ends the content's lifetime (elements held elsewhere have no document from then on), then frees
    // the graph, the undo manager, the tables and the elements; raises no event.
    ~ADocument() override;

    // Close, then one new database view (id 100001 after the close), added with announcement and
    // without undo recording.
    void New();
    // Raises ACloseDocumentEvent while the content is still there, then empties the document: no
    // element, empty tables (which stay filed), an empty graph, empty undo and redo lists with the
    // open transactions detached, the counter at 100000. No remove event is raised. The elements it
    // held, and every other element filed before, have no document from then on.
    void Close();

    // Replaces the content with the document the archive holds. The archive is read and its root
    // checked before anything changes: an archive that gives no XML (it reports why), or XML without
    // the root "Zymora" (level-2 log event "Invalid document!"), gives false and leaves the document,
    // its undo lists and its events untouched; rapidxml::parse_error passes out, equally harmless.
    // Otherwise: Close, read the "Document" node, RegenAllElements(30) with undo recording off,
    // ALoadDocumentEvent, true. Elements or tables of classes the factory cannot make are skipped
    // ("Not Implement!"); a reference to an element the file does not hold is dropped with a logged
    // assertion naming both ids, and the counter is kept above every id met.
    bool Load(AArchive& archive);
    // Writes the document under the root "Zymora" (attributes "version" 3.0 and "support") into the
    // archive; the archive's result. Changes nothing and raises no event.
    bool Save(AArchive& archive);

    // The element of the id; empty when there is none.
    std::shared_ptr<AElement> FindElement(AObjectId id) const;
    // Files the element and returns its id. An element without document gets the next id from the
    // counter; one that points to a document already (removed, now added back) keeps its id. Refused
    // with InvalidObjectId: an empty pointer ("Element is NULL!"), a counter with no 32-bit id left
    // after it ("No element id left!", counter unchanged), an invalid id ("Invalid Element Id"), an
    // id already filed ("Element already exists!"); the counter stays as step one left it.
    // With `announce`, raises AAddElementEvent once the element is filed everywhere (map, graph,
    // tables), then records the addition for undo in the open transaction.
    AObjectId AddElement(const std::shared_ptr<AElement>& element, bool announce);
    // Removes the element and what depends on it. With `announce`, raises ARemoveElementEvent
    // first, while the element is still filed, then records the removal for undo. Then removes, in
    // ascending id order, what the graph names: the type of a last instance (unannounced), what was
    // connected to the element (announced), what it owned (unannounced), each with what depends on
    // it before the next. An id that names no element does nothing. The element keeps pointing to
    // this document. The cascade runs on a work list, however long a chain of connections is.
    void RemoveElement(AObjectId id, bool announce);
    // Removes the element of the id as RemoveElement does, and nothing that depends on it: undo and
    // redo replay the removals a change made, cascaded ones included, one element at a time.
    void RemoveElementAlone(AObjectId id, bool announce);
    // The table of the id (ASystemId values); empty when there is none.
    std::shared_ptr<AElementTable> FindTable(AObjectId id) const;

    // RegenElement with the hints the element gives for the changed item (GetRegenHint).
    int RegenElement(std::shared_ptr<AElement> element, const std::shared_ptr<AParameterItem>& item);
    // Hints 0: nothing, 1. Hints exactly 1: the element's own Regenerate(1), then AUpdateElementEvent,
    // 1. Other hints: the element and its dependents through the regeneration graph, then
    // AUpdateElementEvent naming the element and the hints asked for, 2. An empty element asserts
    // "Element is NULL!" and gives 0.
    int RegenElement(std::shared_ptr<AElement> element, unsigned int hints);
    // Rebuilds the regeneration graph from the elements' reports, regenerating each element once,
    // by itself, in ascending id order before it reports; the graph is not walked.
    // Both raise ARegenDocumentEvent Begin and End around what they regenerate (not for hints 0).
    void RegenAllElements(unsigned int hints);

    // Moves every element of `other` but its database views into this document under fresh ids from
    // this document's counter (or after its largest element id, should the counter have been set
    // behind it), in ascending old id, and enters old id -> new id in `idMap`. All or
    // nothing: the whole map is made first, then each element takes its id and this document and
    // renumbers its references through the map (references the map lacks are dropped), and only
    // then are they filed: the map, the graph, the tables, and one add record each (announce false)
    // in the open transaction. Raises no event and regenerates nothing. `other` keeps the moved
    // elements under their old keys and is to be discarded. Refused, nothing changed: an empty
    // `other` ("Document is NULL!"), this document itself ("Can't merge a document into itself!"),
    // more elements than ids left ("Too many elements to merge!").
    void MergeDocument(ADocument* other, std::map<AObjectId, AObjectId>& idMap);

    // The graph's record of the id's dependents; a shared empty record for an id without entry.
    const AAtomRelation& GetElementRelation(AObjectId id) const;
    AUndoManager* GetUndoManager() const { return m_pUndoManager.get(); }

    // Lives as long as the document's present content: Close replaces it and the destructor drops it
    // first, so a holder of a weak reference (an element, a script's context) sees when what it
    // points into has ended.
    std::weak_ptr<const void> GetContentLifetime() const { return m_pContentLifetime; }

    // The id counter: the last element id handed out.
    const AObjectId& GetId() const { return m_ObjectId; }
    void SetId(const AObjectId& id) { m_ObjectId = id; }

private:
    // One step of RemoveElement: removes the element of the id, when there is one, and fills
    // `removals` with what the graph says goes with it.
    void RemoveOne(AObjectId id, bool announce, std::map<AObjectId, bool>& removals);
    // Files a table under its own id. An invalid id asserts "Invalid Table Id", a taken one "Table
    // already exists!"; neither is filed.
    AObjectId AddTable(const std::shared_ptr<AElementTable>& table);
    // After reading: what a file says is made to hold as the document operations assume it (see the
    // source).
    void NormaliseRead();
    // Drops, with a log line naming both ids, every reference of a read element to an element the
    // document does not hold: an instance's type and connections, an assembly's instances. The
    // counter rises above every id so named.
    void DropDanglingReferences();
    // The ids of other elements the element refers to.
    static std::vector<AObjectId> ReferencesOf(const AElement& element);

    // Steps into the regeneration graph (Regen/ADocumentRegen.cpp).
    void GraphAddElement(const std::shared_ptr<AElement>& element);
    // Fills `removals` with the further elements to remove and whether each removal is announced.
    void GraphRemoveElement(const std::shared_ptr<AElement>& element, std::map<AObjectId, bool>& removals);
    int GraphRegenerate(const std::shared_ptr<AElement>& element, unsigned int hints);
    void GraphClear();

    // Steps into the undo manager (Undo/ADocumentUndo.cpp).
    void UndoRecordAdd(const std::shared_ptr<AElement>& element, bool announce);
    void UndoRecordRemove(const std::shared_ptr<AElement>& element, bool announce);
    void UndoClear();

    AObjectId m_ObjectId;
    ElementMap m_Elements;
    TableMap m_Tables;
    std::unique_ptr<AUndoManager> m_pUndoManager;
    std::unique_ptr<ARegenGraph> m_pRegenGraph;
    std::shared_ptr<const void> m_pContentLifetime;
};

} // namespace ZymCore
