// Document and ElementTable: the host's document operations over the core document.
#include <ZymoraFoundation/Document.h>
#include <ZymoraFoundation/ElementTable.h>

#include "Core/APICheck.h"

#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymDataCore/AAssemblyElemSerializer.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AProceduralElemSerializer.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataView/AConnectUtil.h>

#include <algorithm>

namespace Zymora
{
namespace API
{

// Lets a host create, open, save and edit a core document, and look into its element tables. A
// Document starts without a core document, so Create must come before the other calls, which
// otherwise report a failure and return an empty result. Elements travel as integer ids: a
// component file is loaded as a type element, CreateInstance makes an instance that refers to that
// type's id, and AddElement puts the instance into the document. LoadComponent also keeps a cache
// from file name to id.
template class APIObject<std::shared_ptr<ZymCore::ADocument>>;
template class APIObject<std::shared_ptr<ZymCore::AElementTable>>;

namespace
{
const char* const kSource = "..\\Document\\APIDocument";
// Geometry and style: what a freshly loaded packed model needs before it can be shown.
const unsigned int kLoadHints = 6;
} // namespace

Document::Document() {}
Document::Document(const Document& other) = default;
Document& Document::operator=(const Document& other) = default;
Document::~Document() {}

// Replaces the held core document with a new one; other wrappers that share the old one keep it
// alive. NewDocument, by contrast, acts on the document already held.
void Document::Create()
{
    m_pImpl = std::make_shared<ZymCore::ADocument>();
}

bool Document::NewDocument()
{
    if (!API_HELD(m_pImpl, "Document::NewDocument"))
        return false;
    m_pImpl->New();
    return true;
}

void Document::CloseDocument()
{
    if (API_HELD(m_pImpl, "Document::CloseDocument"))
        m_pImpl->Close();
}

bool Document::SaveDocument(const char* fileName)
{
    if (!API_HELD(m_pImpl, "Document::SaveDocument") || !Detail::Fits(fileName))
        return false;
    ZymCore::AArchiveZip archive;
    archive.SetFile(Detail::Wide(fileName));
    return m_pImpl->Save(archive);
}

bool Document::OpenDocument(const char* fileName)
{
    if (!API_HELD(m_pImpl, "Document::OpenDocument") || !Detail::Fits(fileName))
        return false;
    ZymCore::AArchiveZip archive;
    archive.SetFile(Detail::Wide(fileName));
    // Load may throw on bad content. The catch turns a standard exception into a report with its
    // text and a false result, so that it does not reach the host.
    try
    {
        return m_pImpl->Load(archive);
    }
    catch (const std::exception& e)
    {
        // The XML parser's error leaves the document untouched: the root is checked before any change.
        API_CHECK(false, e.what());
        return false;
    }
}

int Document::AddElement(const Element& element)
{
    if (!API_HELD(m_pImpl, "Document::AddElement"))
        return -1;
    const ZymCore::AObjectId id = m_pImpl->AddElement(element.GetImpl(), true);
    // The core's invalid id is translated to -1, so a caller need not know its value.
    // LoadComponent signals failure with 0 instead.
    return id == ZymCore::AObjectId::InvalidObjectId ? -1 : static_cast<int>(id.m_Id);
}

void Document::RemoveElement(int id)
{
    if (API_HELD(m_pImpl, "Document::RemoveElement"))
        m_pImpl->RemoveElement(ZymCore::AObjectId(id), true);
}

Element Document::FindElement(int id)
{
    if (!API_HELD(m_pImpl, "Document::FindElement"))
        return Element();
    return Element(m_pImpl->FindElement(ZymCore::AObjectId(id)));
}

int Document::LoadComponent(const char* fileName, bool useCache)
{
    if (!API_HELD(m_pImpl, "Document::LoadComponent") || !Detail::Fits(fileName))
        return 0;
    // A null name becomes an empty key, since a std::string must not be built from a null pointer;
    // an empty key matches neither extension below and ends in 0.
    const std::string key = fileName ? fileName : "";
    if (useCache)
    {
        // The key is the name exactly as passed, so two spellings of one path are loaded and
        // cached separately.
        const auto cached = m_Cache.find(key);
        if (cached != m_Cache.end())
            return static_cast<int>(cached->second);
    }
    const std::wstring path = Detail::Wide(key);
    long id = 0;
    if (path.rfind(L".zsmm") != std::wstring::npos)
    {
        ZymCore::AProceduralElemSerializer serializer;
        const std::shared_ptr<ZymCore::AProceduralElement> element = serializer.Load(path);
        if (element)
        {
            const ZymCore::AObjectId added = m_pImpl->AddElement(element, true);
            // Regenerated only once the document has accepted the element; a refused one leaves id
            // at 0 and so counts as a failed load.
            if (added != ZymCore::AObjectId::InvalidObjectId)
            {
                id = added.m_Id;
                element->Regenerate(kLoadHints);
            }
        }
    }
    else if (path.rfind(L".zsam") != std::wstring::npos)
    {
        ZymCore::AAssemblyElemSerializer serializer;
        // Here the serializer receives the document itself and the id is read from the element it
        // returns, so there is no AddElement call as in the branch above.
        const std::shared_ptr<ZymCore::AAssemblyElement> element = serializer.Load(m_pImpl.get(), path);
        if (element)
            id = element->GetId().m_Id;
    }
    else
        return 0;
    // Catches a load that gave no element, where id is still 0. Failures return before the cache
    // is written, so the next call tries the file again.
    if (id < 1)
        return 0;
    // Stored even when useCache is false: such a call skips the lookup, and its new id replaces
    // the older entry for later cached calls.
    m_Cache[key] = id;
    return static_cast<int>(id);
}

// The instance is only made and pointed at its type; it is not in the document until the caller
// passes it to AddElement.
InstanceElement Document::CreateInstance(int typeElementId) const
{
    if (!API_HELD(m_pImpl, "Document::CreateInstance"))
        return InstanceElement();
    const std::shared_ptr<ZymCore::AElement> type = m_pImpl->FindElement(ZymCore::AObjectId(typeElementId));
    const ZymCore::AObjectId typeId(typeElementId);
    // The class of the type element decides the kind of instance. An unknown id gives a null
    // pointer, which fails both casts and ends in the empty result, as does an element of any
    // other class.
    if (std::dynamic_pointer_cast<ZymCore::AProceduralElement>(type))
    {
        auto instance = std::make_shared<ZymCore::AGeometryInstanceElement>();
        instance->SetTypeElementId(typeId);
        return InstanceElement(instance);
    }
    if (std::dynamic_pointer_cast<ZymCore::AAssemblyElement>(type))
    {
        auto instance = std::make_shared<ZymCore::AAssemblyInstanceElement>();
        instance->SetTypeElementId(typeId);
        return InstanceElement(instance);
    }
    return InstanceElement();
}

ElementTable Document::FindElementTable(int tableId) const
{
    if (!API_HELD(m_pImpl, "Document::FindElementTable"))
        return ElementTable();
    return ElementTable(m_pImpl->FindTable(ZymCore::AObjectId(tableId)));
}

int Document::AddConnectorElement(int firstInstanceId, int secondInstanceId, const char* connectorFile)
{
    if (!API_HELD(m_pImpl, "Document::AddConnectorElement") || !Detail::Fits(connectorFile))
        return -1;
    // The document is passed as a plain pointer; this wrapper keeps its ownership.
    const ZymCore::AObjectId id = ZymCore::AConnectUtil::Connect(ZymCore::AObjectId(firstInstanceId),
                                                                 ZymCore::AObjectId(secondInstanceId),
                                                                 Detail::Wide(connectorFile), m_pImpl.get());
    return static_cast<int>(id.m_Id);
}

void Document::Regenerate(const Element& element, unsigned int hints)
{
    if (API_HELD(m_pImpl, "Document::Regenerate"))
        m_pImpl->RegenElement(element.GetImpl(), hints);
}

const long ElementTable::InstanceElementTableId = ZymCore::ASystemId::InstanceElementTable.m_Id;
const long ElementTable::TypeElementTableId = ZymCore::ASystemId::TypeElementTable.m_Id;

ElementTable::ElementTable() {}
ElementTable::ElementTable(const std::shared_ptr<ZymCore::AElementTable>& impl) : APIObject(impl) {}
ElementTable::ElementTable(const ElementTable& other) = default;
ElementTable& ElementTable::operator=(const ElementTable& other) = default;
ElementTable::~ElementTable() {}

// Gives the capacity that GetElementIds needs to deliver every id.
int ElementTable::GetCount() const
{
    if (!API_HELD(m_pImpl, "ElementTable::GetCount"))
        return 0;
    return static_cast<int>(m_pImpl->GetElementIds().size());
}

// The caller owns the array, which must have room for capacity entries. The number written is not
// returned, so the count has to come from GetCount.
void ElementTable::GetElementIds(long* ids, int capacity) const
{
    if (!API_HELD(m_pImpl, "ElementTable::GetElementIds") || !ids || capacity <= 0)
        return;
    int written = 0;
    for (const ZymCore::AObjectId& id : m_pImpl->GetElementIds())
    {
        // Tested before the write, so the array is never overrun: with 5 ids and a capacity of 3,
        // the first 3 are written. With fewer ids than capacity, the remaining entries keep their
        // old content.
        if (written == capacity)
            break;
        ids[written++] = id.m_Id;
    }
}

} // namespace API
} // namespace Zymora
