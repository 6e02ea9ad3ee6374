// ADocument: construction, filing and removing elements, tables, closing, renewing and regeneration.
#include <ZymDataCore/ADocument.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ACloseDocumentEvent.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADBViewTable.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AInstanceElementTable.h>
#include <ZymDataCore/ARegenDocumentEvent.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/AStyleElementTable.h>
#include <ZymDataCore/ARegenGraph.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/ATypeElementTable.h>
#include <ZymDataCore/AUndoManager.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataCore/AUpdateElementEvent.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZymCore
{

namespace
{

// The counter of a new or closed document; the first element gets the next number.
const long kFirstCounter = 100000;

} // namespace

ZYM_OBJECT_IDENTITY_IMPL(ADocument, L"ADocument")
ZYM_OBJECT_SERIALIZE_IMPL(ADocument)

template <class ZymStream> void ADocument::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_ObjectId"), &m_ObjectId);
    SerializeMap(stream, L"m_Tables", &m_Tables);
    SerializeMap(stream, L"m_Elements", &m_Elements);
    if constexpr (std::is_same<ZymStream, AIStreamXML>::value)
        NormaliseRead();
}

ADocument::ADocument()
    : m_ObjectId(kFirstCounter), m_pUndoManager(new AUndoManager(this)), m_pRegenGraph(new ARegenGraph),
      m_pContentLifetime(std::make_shared<char>())
{
    const std::shared_ptr<AElementTable> tables[] = {
        std::make_shared<ADBViewTable>(), std::make_shared<AStyleElementTable>(),
        std::make_shared<AInstanceElementTable>(), std::make_shared<ATypeElementTable>()};
    const AObjectId ids[] = {ASystemId::DBViewTable, ASystemId::StyleElementTable,
                             ASystemId::InstanceElementTable, ASystemId::TypeElementTable};
    for (int i = 0; i < 4; ++i)
    {
        tables[i]->SetId(ids[i]);
        AddTable(tables[i]);
    }
}

ADocument::~ADocument()
{
    m_pContentLifetime.reset();
    m_pRegenGraph.reset();
    m_pUndoManager.reset();
    m_Tables.clear();
    m_Elements.clear();
}

void ADocument::New()
{
    Close();
    AUndoSetter setter(this);
    AddElement(std::make_shared<ADBView>(), true);
}

void ADocument::Close()
{
    ACloseDocumentEvent(this).Raise();
    m_pContentLifetime = std::make_shared<char>();
    GraphClear();
    m_Elements.clear();
    UndoClear();
    for (auto& entry : m_Tables)
        entry.second->Clear();
    m_ObjectId = AObjectId(kFirstCounter);
}

std::shared_ptr<AElement> ADocument::FindElement(AObjectId id) const
{
    const auto found = m_Elements.find(id);
    return found == m_Elements.end() ? std::shared_ptr<AElement>() : found->second;
}

AObjectId ADocument::AddElement(const std::shared_ptr<AElement>& element, bool announce)
{
    if (!AcAssert::Assert(element != nullptr, "Element is NULL!", __FILE__, __LINE__))
        return AObjectId::InvalidObjectId;
    if (!element->GetDocument())
    {
        // Ids are stored as 32-bit numbers: one past that range would be saved and lost on loading.
        if (!AcAssert::Assert(long(m_ObjectId) < INT32_MAX, "No element id left!", __FILE__, __LINE__))
            return AObjectId::InvalidObjectId;
        ++m_ObjectId;
        element->SetId(m_ObjectId);
    }
    const AObjectId id = element->GetId();
    if (!AcAssert::Assert(!(id == AObjectId::InvalidObjectId), "Invalid Element Id", __FILE__, __LINE__))
        return AObjectId::InvalidObjectId;
    if (!AcAssert::Assert(m_Elements.find(id) == m_Elements.end(), "Element already exists!", __FILE__,
                          __LINE__))
        return AObjectId::InvalidObjectId;

    m_Elements.emplace(id, element);
    element->SetDocument(this);
    GraphAddElement(element);
    for (auto& entry : m_Tables)
        entry.second->TryAdd(element);
    if (announce)
        AAddElementEvent(this, element).Raise();
    UndoRecordAdd(element, announce);
    return id;
}

void ADocument::RemoveElement(AObjectId id, bool announce)
{
    // Depth first, in the order a recursion over the removal maps would take, on a work list: a chain
    // of connected instances cascades as deep as it is long.
    std::vector<std::pair<AObjectId, bool>> pending{{id, announce}};
    while (!pending.empty())
    {
        const std::pair<AObjectId, bool> next = pending.back();
        pending.pop_back();
        std::map<AObjectId, bool> removals;
        RemoveOne(next.first, next.second, removals);
        for (auto removal = removals.rbegin(); removal != removals.rend(); ++removal)
            pending.push_back(*removal);
    }
}

void ADocument::RemoveElementAlone(AObjectId id, bool announce)
{
    std::map<AObjectId, bool> removals;
    RemoveOne(id, announce, removals);
}

void ADocument::RemoveOne(AObjectId id, bool announce, std::map<AObjectId, bool>& removals)
{
    const std::shared_ptr<AElement> element = FindElement(id);
    if (!element)
        return;
    if (announce)
        ARemoveElementEvent(this, element).Raise();
    UndoRecordRemove(element, announce);

    GraphRemoveElement(element, removals);
    for (auto& entry : m_Tables)
        entry.second->TryRemove(element);
    m_Elements.erase(id);
}

std::shared_ptr<AElementTable> ADocument::FindTable(AObjectId id) const
{
    const auto found = m_Tables.find(id);
    return found == m_Tables.end() ? std::shared_ptr<AElementTable>() : found->second;
}

int ADocument::RegenElement(std::shared_ptr<AElement> element, const std::shared_ptr<AParameterItem>& item)
{
    if (!AcAssert::Assert(element != nullptr, "Element is NULL!", __FILE__, __LINE__))
        return 0;
    return RegenElement(element, element->GetRegenHint(item));
}

int ADocument::RegenElement(std::shared_ptr<AElement> element, unsigned int hints)
{
    if (!AcAssert::Assert(element != nullptr, "Element is NULL!", __FILE__, __LINE__))
        return 0;
    if (hints == 0)
        return 1;
    const ARegenDocumentEvent::Scope regeneration(this);
    int result = 1;
    if (hints == 1)
        element->Regenerate(1);
    else
        result = GraphRegenerate(element, hints);
    AUpdateElementEvent(this, element, hints).Raise();
    return result;
}

// Ids and members read from a file are untrusted: each table and element is filed under its map key
// and takes that id, an entry under the invalid id is dropped, the counter rises to the largest
// element id (and never below its start), and each table lists exactly the filed elements it accepts,
// as AddElement would have filed them. A document written by Save reads unchanged.
void ADocument::NormaliseRead()
{
    for (auto entry = m_Tables.begin(); entry != m_Tables.end();)
    {
        if (!AcAssert::Assert(!(entry->first == AObjectId::InvalidObjectId) && entry->second,
                              "Invalid Table Id", __FILE__, __LINE__))
        {
            entry = m_Tables.erase(entry);
            continue;
        }
        entry->second->SetId(entry->first);
        entry->second->SetDocument(this);
        entry->second->Clear();
        ++entry;
    }
    for (auto entry = m_Elements.begin(); entry != m_Elements.end();)
    {
        if (!AcAssert::Assert(long(entry->first) > 0 && entry->second, "Invalid Element Id", __FILE__,
                              __LINE__))
        {
            entry = m_Elements.erase(entry);
            continue;
        }
        entry->second->SetId(entry->first);
        entry->second->SetDocument(this);
        for (auto& table : m_Tables)
            table.second->TryAdd(entry->second);
        ++entry;
    }
    if (long(m_ObjectId) < kFirstCounter)
        m_ObjectId = AObjectId(kFirstCounter);
    if (!m_Elements.empty() && m_ObjectId < m_Elements.rbegin()->first)
        m_ObjectId = m_Elements.rbegin()->first;
    DropDanglingReferences();
}

// A reference to an element the file does not hold (one of a class that could not be made, or one
// never written) would name whatever element later takes that id: it is dropped, and the counter
// is kept above it, so that no new element takes it either.
void ADocument::DropDanglingReferences()
{
    std::map<AObjectId, AObjectId> filed{{AObjectId::InvalidObjectId, AObjectId::InvalidObjectId}};
    for (const auto& entry : m_Elements)
        filed.emplace(entry.first, entry.first);
    for (const auto& entry : m_Elements)
    {
        bool dangling = false;
        for (const AObjectId& id : ReferencesOf(*entry.second))
        {
            if (filed.count(id))
                continue;
            dangling = true;
            if (m_ObjectId < id)
                m_ObjectId = id;
            const std::string message = "Element " + std::to_string(long(entry.first)) +
                                        " names the missing element " + std::to_string(long(id)) +
                                        "; the reference is dropped.";
            AcAssert::Assert(false, message.c_str(), __FILE__, __LINE__);
        }
        if (dangling)
            entry.second->RemapElementId(filed);
    }
}

std::vector<AObjectId> ADocument::ReferencesOf(const AElement& element)
{
    std::vector<AObjectId> ids;
    if (const auto* instance = dynamic_cast<const AInstanceElement*>(&element))
    {
        ids.push_back(instance->GetTypeElementId());
        for (const auto& ref : instance->GetConnectReferences())
            ids.push_back(ref.second);
    }
    else if (const auto* assembly = dynamic_cast<const AAssemblyElement*>(&element))
        ids.assign(assembly->GetInstanceIds().begin(), assembly->GetInstanceIds().end());
    return ids;
}

AObjectId ADocument::AddTable(const std::shared_ptr<AElementTable>& table)
{
    if (!AcAssert::Assert(table != nullptr, "Invalid Table Id", __FILE__, __LINE__))
        return AObjectId::InvalidObjectId;
    const AObjectId id = table->GetId();
    if (!AcAssert::Assert(!(id == AObjectId::InvalidObjectId), "Invalid Table Id", __FILE__, __LINE__))
        return id;
    if (!AcAssert::Assert(m_Tables.find(id) == m_Tables.end(), "Table already exists!", __FILE__, __LINE__))
        return id;
    m_Tables.emplace(id, table);
    table->SetDocument(this);
    return id;
}

} // namespace ZymCore
