// AArchSource: an arc through three points closed by its chord.
#include <ZymGeomData/AArchSource.h>

#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"
#include "Source/SourceShapes.h"

#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

namespace ZymCore
{

// Builds a closed outline from an arc through three points and the straight line between its ends.
// doBuild makes the arc, then the chord, joins them into a wire and gives that to
// SourceShapes::AddFilled together with the m_Filled flag. If either piece cannot be made, nothing
// is added. The class has no inputs; its points and flag are set one at a time by
// OnChangeParameter.
ZYM_OBJECT_IMPL(AArchSource, L"AArchSource")
ZYM_BUILDER_REGISTER(AArchSource)

template <class ZymStream> void AArchSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Start"), &m_Start);
    SerializeMember(stream, ZYM_XML_NAME(L"m_End"), &m_End);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Middle"), &m_Middle);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Filled"), &m_Filled);
}

AArchSource::AArchSource()
    : m_Start(AMath::Vector3(50.0, 0.0, 0.0)), m_End(AMath::Vector3(-50.0, 0.0, 0.0)),
      m_Middle(AMath::Vector3::ZERO), m_Filled(false)
{
}

AArchSource::AArchSource(const AArchSource& other)
    : ABuildSource(other), m_Start(other.m_Start), m_End(other.m_End), m_Middle(other.m_Middle),
      m_Filled(other.m_Filled)
{
}

AArchSource& AArchSource::operator=(const AArchSource& other)
{
    ABuildSource::operator=(other);
    m_Start = other.m_Start;
    m_End = other.m_End;
    m_Middle = other.m_Middle;
    m_Filled = other.m_Filled;
    return *this;
}

AArchSource::~AArchSource() {}

void AArchSource::doBuild(ABuildResult* result)
{
    std::shared_ptr<ATopoShape> arc = ABrepTools::MakeArc3Pts(m_Start, m_End, m_Middle);
    // A null arc must not go into the wire list, so the build ends here with the result unchanged.
    if (!arc)
        return;
    // The chord uses the same two end points as the arc, which is what closes the outline. With
    // ends (50, 0, 0) and (-50, 0, 0) it is 100 long.
    std::shared_ptr<ATopoShape> chord = ABrepTools::MakeLine(m_Start, m_End);
    if (!chord)
        return;
    // The list holds the arc first and the chord second.
    SourceShapes::AddFilled(result, ABrepTools::MakeWire({arc, chord}), m_Filled);
}

bool AArchSource::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    if (id == Arch::EndPoint)
    {
        m_End = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Arch::StartPoint)
    {
        m_Start = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Arch::MiddlePoint)
    {
        // Changes the bulge of the arc only; the chord does not depend on this point.
        m_Middle = item->GetTypedValue<AVector3BuildValue>();
        return true;
    }
    if (id == Arch::Filled)
    {
        // The flag is read at the next doBuild; the points are not affected by it.
        m_Filled = item->GetTypedValue<ABoolBuildValue>();
        return true;
    }
    return false;
}

} // namespace ZymCore
