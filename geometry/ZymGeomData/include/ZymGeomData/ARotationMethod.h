// ARotationMethod: holds a rotation; builds nothing.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <AMath/Quaternion.h>

#include <memory>

namespace ZymCore
{

// Its build always ends without shapes; the rotation is neither stored in XML nor set by a parameter.
class ARotationMethod : public ABuildMethod
{
    ZYM_OBJECT(ARotationMethod, ABuildMethod)

public:
    ARotationMethod();
    ARotationMethod(const ARotationMethod& other);
    ARotationMethod& operator=(const ARotationMethod& other);
    ~ARotationMethod() override;

    AMath::Quaternion m_Rotation;

protected:
    void doBuild(ABuildResult* result) override;
};

} // namespace ZymCore
