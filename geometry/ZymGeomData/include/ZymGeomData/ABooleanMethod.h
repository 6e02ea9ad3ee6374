// ABooleanMethod: the Boolean of the shapes of two input builders: fuse, common or cut.
#pragma once

#include <ZymGeomData/ABuildMethod.h>

#include <memory>

namespace ZymCore
{

// The first input's shapes are the object, the second input's the tool: the tool is fused with,
// intersected with or cut from the object. An input yielding several shapes takes part as their
// compound. Exactly two inputs: another count asserts "Input Count is not 2", an input without shapes
// "Output count is not 2", and nothing is built.
class ABooleanMethod : public ABuildMethod
{
    ZYM_OBJECT(ABooleanMethod, ABuildMethod)

public:
    ABooleanMethod();
    ABooleanMethod(const ABooleanMethod& other);
    ABooleanMethod& operator=(const ABooleanMethod& other);
    ~ABooleanMethod() override;

    // An ABooleanOp (0 fuse, 1 common, 2 cut), stored as set; another value fails in the kernel.
    int m_nBooleanOp;

protected:
    void doBuild(ABuildResult* result) override;
    bool OnChangeParameter(const std::shared_ptr<AParameterItem>& item) override;
};

} // namespace ZymCore
