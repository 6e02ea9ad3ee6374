// ABuildMethod: a builder whose shapes are made from the outputs of its input builders.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <memory>

namespace ZymCore
{

// The input list always exists; copies of a method share it. XML: after the base's part, the element
// "ABuildMethod" holding m_pInput, which reads itself in place.
class ABuildMethod : public ABuildSource
{
    ZYM_OBJECT(ABuildMethod, ABuildSource)

public:
    ABuildMethod();
    ABuildMethod(const ABuildMethod& other);
    ABuildMethod& operator=(const ABuildMethod& other);
    ~ABuildMethod() override;

    // Modified itself, or one of its inputs is modified or was rebuilt since this method's last build.
    bool IsModified() const override;
    // Builds the inputs first, then itself when anything changed.
    bool Build(const std::shared_ptr<ABuildContext>& context) override;
    // An empty pointer or the method itself asserts "Invalid Build Source!" and adds nothing.
    void AddInput(const std::shared_ptr<ABuildSource>& source) override;

protected:
    // Stores the manager, then resolves the stored input ids against it.
    void SetOwner(ABuildManager* owner) override;
    const ABuildInput* GetInputList() const override;
    std::shared_ptr<ABuildInput> GetInput() const { return m_pInput; }

private:
    std::shared_ptr<ABuildInput> m_pInput;
};

} // namespace ZymCore
