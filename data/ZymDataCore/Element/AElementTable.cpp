// AElementTable and the four system tables: membership tests and XML forms.
#include <ZymDataCore/AElementTable.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADBViewTable.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AInstanceElementTable.h>
#include <ZymDataCore/AStyleElement.h>
#include <ZymDataCore/AStyleElementTable.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataCore/ATypeElementTable.h>

namespace ZymCore
{

// Abstract: not filed in the class factory.
ZYM_OBJECT_IDENTITY_IMPL(AElementTable, L"AElementTable")
ZYM_OBJECT_SERIALIZE_IMPL(AElementTable)

template <class ZymStream> void AElementTable::SerializeMembers(ZymStream& stream)
{
    // The table streams ids, not elements, and leaves out the document pointer.
    SerializeMember(stream, ZYM_XML_NAME(L"m_ObjectId"), &m_ObjectId);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Name"), &m_Name);
    SerializeSet(stream, L"m_ElementIds", &m_ElementIds);
}

// A new table has no identity yet: the invalid id, the name NoName, no document and no member ids.
AElementTable::AElementTable()
    : m_ObjectId(AObjectId::InvalidObjectId), m_Name(L"NoName"), m_pDocument(nullptr)
{
}

// Both tables refer to the same document afterwards, but each has its own id set, so adding to one
// leaves the other as it was.
AElementTable::AElementTable(const AElementTable& other)
    : AObject(other), m_ObjectId(other.m_ObjectId), m_Name(other.m_Name), m_pDocument(other.m_pDocument),
      m_ElementIds(other.m_ElementIds)
{
}

AElementTable& AElementTable::operator=(const AElementTable& other)
{
    m_ObjectId = other.m_ObjectId;
    m_Name = other.m_Name;
    m_pDocument = other.m_pDocument;
    m_ElementIds = other.m_ElementIds;
    return *this;
}

AElementTable::~AElementTable() {}

// Files the id only if the concrete table's TestElement accepts the element, so an element can be
// offered to several tables and each picks its own kind. An id already in the set is not added
// twice. The id is read at this moment: if the element gets another one later, the set keeps the
// old one.
void AElementTable::TryAdd(const std::shared_ptr<AElement>& element)
{
    if (TestElement(element))
        m_ElementIds.insert(element->GetId());
}

// Repeats the test on the element, so the element must still exist and carry the id it was filed
// under. Erasing an id the set does not hold changes nothing.
void AElementTable::TryRemove(const std::shared_ptr<AElement>& element)
{
    if (TestElement(element))
        m_ElementIds.erase(element->GetId());
}

void AElementTable::Regenerate() {}

// The system tables: each writes its own empty element after the table base's.
#define ZYM_SYSTEM_TABLE(Table, Name, Member)                                                                \
    ZYM_OBJECT_IDENTITY_IMPL(Table, Name)                                                                    \
    ZYM_OBJECT_SERIALIZE_IMPL(Table)                                                                         \
    template <class ZymStream> void Table::SerializeMembers(ZymStream& stream) {}                            \
    Table::Table() {}                                                                                        \
    Table::~Table() {}                                                                                       \
    bool Table::TestElement(const std::shared_ptr<AElement>& element) const                                  \
    {                                                                                                        \
        return dynamic_cast<const Member*>(element.get()) != nullptr;                                        \
    }

// Each use generates one table with its identity, XML form and TestElement. The test is a
// dynamic_cast, so classes derived from the named one count as well: an AGeometryElement, being an
// ATypeElement, passes the test of ATypeElementTable. A null element fails the cast, which keeps
// TryAdd and TryRemove from reading its id.
ZYM_SYSTEM_TABLE(ADBViewTable, L"ADBViewTable", ADBView)
ZYM_SYSTEM_TABLE(AStyleElementTable, L"AStyleElementTable", AStyleElement)
ZYM_SYSTEM_TABLE(AInstanceElementTable, L"AInstanceElementTable", AInstanceElement)
ZYM_SYSTEM_TABLE(ATypeElementTable, L"ATypeElementTable", ATypeElement)

#undef ZYM_SYSTEM_TABLE

} // namespace ZymCore
