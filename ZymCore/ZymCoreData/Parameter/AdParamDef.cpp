// AdParamDef: construction, copying and the XML form of parameter definitions.
#include <ZymCoreData/AdParamDef.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Not filed in the class factory: a definition is always read in place, as a member of its item.
ZYM_OBJECT_IDENTITY_IMPL(AdParamDef, L"AdParamDef")
ZYM_OBJECT_SERIALIZE_IMPL(AdParamDef)

AdParamDef::AdParamDef()
    : m_ReadOnly(false), m_Visible(false), m_IsGroup(false), m_IsSystem(true),
      m_UnitType(static_cast<AUnit::UnitType>(0)), m_Unit(0)
{
}

// The group id comes before the description here, the reverse of the member order; both are
// strings, so swapped arguments still compile. The system flag is set to true and the unit fields
// to zero whatever is passed.
AdParamDef::AdParamDef(const std::wstring& name, const std::wstring& groupId, const std::wstring& description,
                       bool readOnly, bool visible, bool isGroup)
    : m_Name(name), m_Description(description), m_GroupId(groupId), m_ReadOnly(readOnly), m_Visible(visible),
      m_IsGroup(isGroup), m_IsSystem(true), m_UnitType(static_cast<AUnit::UnitType>(0)), m_Unit(0)
{
}

AdParamDef::AdParamDef(const AdParamDef& other) = default;
// AParameterItemSet::ReadItem relies on this to reset a newly made item's definition to the
// defaults before reading it.
AdParamDef& AdParamDef::operator=(const AdParamDef& other) = default;
AdParamDef::~AdParamDef() {}

// One body serves both writing and reading, so the two directions cannot drift apart in names or
// order.
template <class ZymStream> void AdParamDef::SerializeMembers(ZymStream& stream)
{
    // The quoted names are part of the file format; renaming one cuts the link to files already
    // written.
    SerializeMember(stream, ZYM_XML_NAME(L"m_Name"), &m_Name);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Description"), &m_Description);
    SerializeMember(stream, ZYM_XML_NAME(L"m_GroupId"), &m_GroupId);
    SerializeMember(stream, ZYM_XML_NAME(L"m_ReadOnly"), &m_ReadOnly);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Visible"), &m_Visible);
    SerializeMember(stream, ZYM_XML_NAME(L"m_IsGroup"), &m_IsGroup);
    SerializeMember(stream, ZYM_XML_NAME(L"m_IsSystem"), &m_IsSystem);
    SerializeMember(stream, ZYM_XML_NAME(L"m_UnitType"), &m_UnitType);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Unit"), &m_Unit);
}

} // namespace ZymCore
