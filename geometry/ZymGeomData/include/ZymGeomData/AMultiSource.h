// AMultiSource: the source that gathers the shapes of several builders into one result.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <memory>

namespace ZymCore
{

// It gathers anew at every build and never counts as built, so every method that reads it rebuilds
// at every build. Inputs as a method's: added with AddInput, held in an input list that copies share,
// stored in XML by build id (element "AMultiSource" holding m_pInput) and resolved by SetOwner.
class AMultiSource : public ABuildSource
{
    ZYM_OBJECT(AMultiSource, ABuildSource)

public:
    AMultiSource();
    AMultiSource(const AMultiSource& other);
    AMultiSource& operator=(const AMultiSource& other);
    ~AMultiSource() override;

    // Its own flag (which its builds never clear), or a modified input.
    bool IsModified() const override;
    // Builds the inputs, then gathers their shapes in input order; false when there are none.
    bool Build(const std::shared_ptr<ABuildContext>& context) override;
    // An empty pointer or the source itself asserts "Invalid Build Source!" and adds nothing.
    void AddInput(const std::shared_ptr<ABuildSource>& source) override;

protected:
    // Stores the manager, then resolves the stored input ids against it.
    void SetOwner(ABuildManager* owner) override;
    const ABuildInput* GetInputList() const override;
    void doBuild(ABuildResult* result) override;

private:
    std::shared_ptr<ABuildInput> m_pInput;
};

} // namespace ZymCore
