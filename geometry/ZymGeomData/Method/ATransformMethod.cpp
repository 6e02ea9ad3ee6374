// ATransformMethod: moved copies of each input shape, and the transform's XML form.
#include <ZymGeomData/ATransformMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderParamNames.h>
#include <ZymGeomData/RegisterBuilderCreator.h>
#include "Builder/BuildValues.h"

#include <ZymGeomCore/AFeatureTools.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>

#include <list>

namespace ZymCore
{

// Adds a moved copy of each input shape, shifted by m_Translate. Scale, translation and rotation
// are kept as three vectors that are copied, stored and changed in the same way, and
// OnChangeParameter sets one of them per call. ABuildMethod::Build has the inputs built before
// doBuild collects their shapes.
ZYM_OBJECT_IMPL(ATransformMethod, L"ATransformMethod")
ZYM_BUILDER_REGISTER(ATransformMethod)

// All three are stored so that a saved transform reads back as it was set.
template <class ZymStream> void ATransformMethod::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_Scale"), &m_Scale);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Translate"), &m_Translate);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Rotation"), &m_Rotation);
}

// The defaults are neutral: with a zero translation the copies lie where the input shapes are.
ATransformMethod::ATransformMethod()
    : m_Scale(AMath::Vector3::UNIT_SCALE), m_Translate(AMath::Vector3::ZERO), m_Rotation(AMath::Vector3::ZERO)
{
}

ATransformMethod::ATransformMethod(const ATransformMethod& other)
    : ABuildMethod(other), m_Scale(other.m_Scale), m_Translate(other.m_Translate),
      m_Rotation(other.m_Rotation)
{
}

ATransformMethod& ATransformMethod::operator=(const ATransformMethod& other)
{
    ABuildMethod::operator=(other);
    m_Scale = other.m_Scale;
    m_Translate = other.m_Translate;
    m_Rotation = other.m_Rotation;
    return *this;
}

ATransformMethod::~ATransformMethod() {}

void ATransformMethod::doBuild(ABuildResult* result)
{
    // With no inputs nothing is added to the result.
    if (GetInput()->Size() < 1)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    GetInput()->GetOutput(shapes);
    // The same shift applies to each shape: with (10, 0, 0), a corner at (5, 0, 0) comes out at
    // (15, 0, 0).
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
        result->Add(AFeatureTools::Translate(shape, m_Translate));
}

bool ATransformMethod::OnChangeParameter(const std::shared_ptr<AParameterItem>& item)
{
    const std::wstring& id = item->GetId();
    // The three parameters are of one type, so choosing the field first lets a single assignment
    // serve them all.
    AMath::Vector3* field = id == Transform::Rotation    ? &m_Rotation
                            : id == Transform::Scale     ? &m_Scale
                            : id == Transform::Translate ? &m_Translate
                                                         : nullptr;
    // An unknown id leaves all three vectors as they were and is refused before the value is read.
    if (!field)
        return false;
    *field = item->GetTypedValue<AVector3BuildValue>();
    // No vector is refused for its value. A zero translation is valid and puts the copies back in
    // the place of the input shapes.
    return true;
}

} // namespace ZymCore
