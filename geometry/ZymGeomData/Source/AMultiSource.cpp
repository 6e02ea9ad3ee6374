// AMultiSource: the shapes of several builders gathered at every build.
#include <ZymGeomData/AMultiSource.h>

#include <ZymGeomData/ABuildInput.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/RegisterBuilderCreator.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>

#include <list>

namespace ZymCore
{

// Collects the output shapes of several input builders into one result. Build has the inputs built
// first, then lets doBuild copy their shapes over in input order. Inputs arrive through AddInput,
// or as stored ids that SetOwner resolves once the manager is known.
ZYM_OBJECT_IMPL(AMultiSource, L"AMultiSource")
ZYM_BUILDER_REGISTER(AMultiSource)

template <class ZymStream> void AMultiSource::SerializeMembers(ZymStream& stream)
{
    SerializePointer(stream, ZYM_XML_NAME(L"m_pInput"), &m_pInput);
}

AMultiSource::AMultiSource() : m_pInput(std::make_shared<ABuildInput>()) {}

// The copy shares the input list itself, so an input added to one shows in the other.
AMultiSource::AMultiSource(const AMultiSource& other) : ABuildSource(other), m_pInput(other.m_pInput) {}

AMultiSource& AMultiSource::operator=(const AMultiSource& other)
{
    ABuildSource::operator=(other);
    m_pInput = other.m_pInput;
    return *this;
}

AMultiSource::~AMultiSource() {}

bool AMultiSource::IsModified() const
{
    // The own flag first: it is normally set, and then the inputs need not be asked.
    return ABuildSource::IsModified() || m_pInput->IsModified();
}

bool AMultiSource::Build(const std::shared_ptr<ABuildContext>& context)
{
    // Carries a change seen in an input over to this builder's own flag before the inputs are
    // built.
    if (IsModified())
        SetModified(true);
    // The return value is not tested because it is always true: a failed input is asserted there
    // and the others are still built.
    if (m_pInput->Size() > 0)
        m_pInput->Build(context);
    std::shared_ptr<ABuildResult> result = std::make_shared<ABuildResult>();
    doBuild(result.get());
    // Without shapes the build fails before SetOutput, so the earlier output is not replaced by an
    // empty one.
    if (result->Size() == 0)
        return false;
    SetOutput(result);
    return true;
}

void AMultiSource::AddInput(const std::shared_ptr<ABuildSource>& source)
{
    if (!AcAssert::Assert(source != nullptr && source.get() != this, "Invalid Build Source!", __FILE__,
                          __LINE__))
        return;
    m_pInput->Add(source);
}

void AMultiSource::SetOwner(ABuildManager* owner)
{
    ABuildSource::SetOwner(owner);
    // The id goes along so that Update can refuse an input that is this builder or leads back to
    // it.
    m_pInput->Update(owner, GetId());
}

const ABuildInput* AMultiSource::GetInputList() const
{
    return m_pInput.get();
}

void AMultiSource::doBuild(ABuildResult* result)
{
    if (m_pInput->Size() == 0)
        return;
    std::list<std::shared_ptr<ATopoShape>> shapes;
    m_pInput->GetOutput(shapes);
    for (const std::shared_ptr<ATopoShape>& shape : shapes)
        result->Add(shape);
}

} // namespace ZymCore
