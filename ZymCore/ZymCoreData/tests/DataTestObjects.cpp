// The test classes of DataTestUtil.h: identities, XML forms and their filing in the class factory.
#include "DataTestUtil.h"

#include <ZymCoreData/AObjectImpl.h>

namespace ZymTest
{

// Each SerializeMembers template serves reading and writing alike: the stream type decides the
// direction, and the member's address lets one call do either. The names and their order therefore
// define the XML form for both directions, and changing one changes the text that the round-trip
// tests compare.
ZYM_OBJECT_IMPL(ATestChild, L"ATestChild")
template <class ZymStream> void ATestChild::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Name"), &m_Name);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Weight"), &m_Weight);
}

ZYM_OBJECT_IMPL(ATestLeaf, L"ATestLeaf")
template <class ZymStream> void ATestLeaf::SerializeMembers(ZymStream& stream)
{
    // Only the member added at this level is listed; m_Name and m_Weight belong to the
    // SerializeMembers of ATestChild.
    SerializeMember(stream, ZYM_XML_NAME(L"m_Depth"), &m_Depth);
}

ZYM_OBJECT_IDENTITY_IMPL(ATestUnrelated, L"ATestUnrelated")
ZYM_OBJECT_REGISTER(ATestUnrelated)

ZYM_OBJECT_IMPL(ATestRecord, L"ATestRecord")
template <class ZymStream> void ATestRecord::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Text"), &m_Text);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Flag"), &m_Flag);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Count"), &m_Count);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Mask"), &m_Mask);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Ratio"), &m_Ratio);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Scale"), &m_Scale);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Position"), &m_Position);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Colour"), &m_Colour);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Ref"), &m_Ref);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Kind"), &m_Kind);
    // Shared pointers and containers have helpers of their own; the container helpers take the
    // plain name instead of ZYM_XML_NAME.
    SerializePointer(stream, ZYM_XML_NAME(L"m_pChild"), &m_pChild);
    SerializeMap(stream, L"m_Children", &m_Children);
    SerializeVector(stream, L"m_Items", &m_Items);
    SerializeVector(stream, L"m_Values", &m_Values);
    SerializeList(stream, L"m_Names", &m_Names);
    SerializeSet(stream, L"m_Ids", &m_Ids);
}

} // namespace ZymTest
