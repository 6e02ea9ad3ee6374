// ATranslateMethod: holds a translation; builds nothing.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <AMath/Vector3.h>

#include <memory>

namespace ZymCore
{

// Its build always ends without shapes; the offset (zero as made) is neither stored in XML nor set by a
// parameter.
class ATranslateMethod : public ABuildMethod
{
    ZYM_OBJECT(ATranslateMethod, ABuildMethod)

public:
    ATranslateMethod();
    ATranslateMethod(const ATranslateMethod& other);
    ATranslateMethod& operator=(const ATranslateMethod& other);
    ~ATranslateMethod() override;

    AMath::Vector3 m_Offset;

protected:
    void doBuild(ABuildResult* result) override;
};

} // namespace ZymCore
