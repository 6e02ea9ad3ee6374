// AElement: ids, names, the base parameter protocol and the XML form of the element base.
#include <ZymDataCore/AElement.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>

namespace ZymCore
{

namespace
{

// Gives an element its identity, its link to a document and one editable parameter, the name.
// Reading goes through GetParameter and ListParameters, which wrap m_Name in fresh items; writing
// goes through SetParameter to SetName. SetName calls PreModifyParameter first, which asks
// GetParameter for the value still in place and hands it to the undo record, so the call has to
// come before the assignment. An element without a document changes with no record at all.
// Regenerate, GetRelations and RemapElementId do nothing at this level.
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;

std::shared_ptr<AParameterItem> MakeStringItem(const std::wstring& id, const std::wstring& text,
                                               const AdParamDef& def)
{
    return std::make_shared<AParameterItem>(id, std::make_shared<StringValue>(text), def);
}

// Files the item, replacing one the set holds under its id.
void PutParameter(AParameterItemSet& set, const std::shared_ptr<AParameterItem>& item)
{
    set.RemoveParameter(item->GetId());
    set.AddParameter(item);
}

} // namespace

const std::wstring AElement::Name(L"Name");
const std::wstring AElement::Id(L"Id");
const std::wstring AElement::FoundationGroup(L"FoundationGroup");

ZYM_OBJECT_IDENTITY_IMPL(AElement, L"AElement")
ZYM_OBJECT_SERIALIZE_IMPL(AElement)

template <class ZymStream> void AElement::SerializeMembers(ZymStream& stream)
{
    // Only the id and the name are streamed. The document link is not, so an element read from a
    // stream has none until SetDocument is called.
    SerializeMember(stream, ZYM_XML_NAME(L"m_ObjectId"), &m_ObjectId);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Name"), &m_Name);
}

AElement::AElement() : m_ObjectId(AObjectId::InvalidObjectId), m_pDocument(nullptr) {}

// The copy takes over the id and the document link too, so it starts as a second object with the
// same identity.
AElement::AElement(const AElement& other)
    : AObject(other), m_ObjectId(other.m_ObjectId), m_pDocument(other.m_pDocument),
      m_DocumentAlive(other.m_DocumentAlive), m_Name(other.m_Name)
{
}

AElement& AElement::operator=(const AElement& other)
{
    m_ObjectId = other.m_ObjectId;
    m_pDocument = other.m_pDocument;
    m_DocumentAlive = other.m_DocumentAlive;
    m_Name = other.m_Name;
    return *this;
}

AElement::~AElement() {}

void AElement::ListParameters(std::shared_ptr<AParameterItemSet>& set) const
{
    // A null set ends the listing here, but the caller is not told, so overrides that call this
    // first have to test the pointer again.
    if (!AcAssert::Assert(set != nullptr, "Parameter set is NULL!", __FILE__, __LINE__))
        return;
    AdParamDef groupDef;
    groupDef.SetGroup(true);
    groupDef.SetVisible(true);
    groupDef.SetCaption(L"Foundation");
    // The group heading is itself an item, with an empty string as its value; the name item refers
    // to it by id through SetGroupId.
    PutParameter(*set, MakeStringItem(FoundationGroup, std::wstring(), groupDef));

    AdParamDef nameDef;
    nameDef.SetGroupId(FoundationGroup);
    nameDef.SetCaption(L"Name");
    nameDef.SetVisible(true);
    PutParameter(*set, MakeStringItem(Name, m_Name, nameDef));
}

// True means the name now equals the item's value, even if it did before; false means the item was
// refused or is not the name.
bool AElement::SetParameter(const std::shared_ptr<AParameterItem>& item)
{
    if (!AcAssert::Assert(item != nullptr, "Invalid Parameter!", __FILE__, __LINE__))
        return false;
    // Another id is an ordinary answer and raises no assertion, because AGenericElement asks here
    // first and then searches its own parameters.
    if (item->GetId() != Name)
        return false;
    // The string accessor throws on an item of the wrong form; such an item is refused here instead.
    if (!AcAssert::Assert(item->IsValid(), "m_pValue of AParameterItem is NULL!", __FILE__, __LINE__))
        return false;
    if (!AcAssert::Assert(item->GetValueType() == AValue::VT_STRING, "Mismatch value type", __FILE__,
                          __LINE__))
        return false;
    SetName(item->GetStringValue());
    return true;
}

std::shared_ptr<AParameterItem> AElement::GetParameter(const std::wstring& id) const
{
    if (id != Name)
        return std::shared_ptr<AParameterItem>();
    return MakeStringItem(Name, m_Name, AdParamDef());
}

// The 1 matches the hint SetName passes to PreModifyParameter; a null item or another id gives 0.
unsigned int AElement::GetRegenHint(const std::shared_ptr<AParameterItem>& item) const
{
    return item && item->GetId() == Name ? 1u : 0u;
}

void AElement::Regenerate(unsigned int hints) {}

void AElement::GetRelations(ARelationContext& context) const {}

void AElement::SetDocument(ADocument* document)
{
    m_pDocument = document;
    // The weak pointer watches the document's content without keeping it alive, and is reset when
    // the document is taken away.
    m_DocumentAlive = document ? document->GetContentLifetime() : std::weak_ptr<const void>();
}

void AElement::RemapElementId(const std::map<AObjectId, AObjectId>& idMap) {}

void AElement::SetName(const std::wstring& name)
{
    // Setting the same name again leaves no undo record.
    if (name == m_Name)
        return;
    PreModifyParameter(Name, 1);
    m_Name = name;
}

void AElement::PreModifyParameter(const std::wstring& id, unsigned int hints)
{
    if (!GetDocument())
        return;
    // Callers assign only after this method returns, so the item still carries the old value here.
    const std::shared_ptr<AParameterItem> current = GetParameter(id);
    if (!AcAssert::Assert(current != nullptr, "Can't find parameter!", __FILE__, __LINE__))
        return;
    UndoRecordModify(current, hints);
}

} // namespace ZymCore
