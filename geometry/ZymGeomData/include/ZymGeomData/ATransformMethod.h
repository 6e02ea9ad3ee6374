// ATransformMethod: moves each input shape by a translation, and keeps a scale and a rotation.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// Only the translation takes part in the build. XML: all three fields, in their element; a missing one
// keeps its value.
class ATransformMethod : public ABuildMethod
{
    ZYM_OBJECT(ATransformMethod, ABuildMethod)

public:
    ATransformMethod();
    ATransformMethod(const ATransformMethod& other);
    ATransformMethod& operator=(const ATransformMethod& other);
    ~ATransformMethod() override;

    AMath::Vector3 m_Scale;
    AMath::Vector3 m_Translate;
    AMath::Vector3 m_Rotation;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
