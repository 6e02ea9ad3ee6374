// ABuildMethod: inputs, modification and the build order of a method.
#include <ZymGeomData/ABuildMethod.h>

#include <ZymGeomData/ABuildInput.h>
#include "Builder/BuildPass.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

// Makes a build step depend on other sources, which it holds in an ABuildInput. Build first builds
// the inputs, marks them built and then hands over to ABuildSource::Build, so a failed input stops
// the step before its own work. IsModified reports a change in the step or in its inputs, and that
// answer decides whether Build does anything.
ZYM_OBJECT_IDENTITY_IMPL(ABuildMethod, L"ABuildMethod")
ZYM_OBJECT_SERIALIZE_IMPL(ABuildMethod)

template <class ZymStream> void ABuildMethod::SerializeMembers(ZymStream& stream)
{
    SerializePointer(stream, ZYM_XML_NAME(L"m_pInput"), &m_pInput);
}

// The list is created here because IsModified, Build and AddInput use it without a null test.
ABuildMethod::ABuildMethod() : m_pInput(std::make_shared<ABuildInput>()) {}

// Copies the pointer and not the list, so both methods then share one ABuildInput.
ABuildMethod::ABuildMethod(const ABuildMethod& other) : ABuildSource(other), m_pInput(other.m_pInput) {}

ABuildMethod& ABuildMethod::operator=(const ABuildMethod& other)
{
    ABuildSource::operator=(other);
    m_pInput = other.m_pInput;
    return *this;
}

ABuildMethod::~ABuildMethod() {}

bool ABuildMethod::IsModified() const
{
    return ABuildSource::IsModified() || m_pInput->IsModified();
}

bool ABuildMethod::Build(const std::shared_ptr<ABuildContext>& context)
{
    BuildPass::Scope pass;
    // Unmodified means no input is modified either: building them would change nothing.
    if (!IsModified())
        return true;
    // The change may lie only in an input, so the method takes the mark itself before MarkBuilt is
    // called on the inputs. If an input fails, the mark is left set.
    SetModified(true);
    // Having no inputs is not a failure; the build goes on.
    if (m_pInput->Size() > 0 && !m_pInput->Build(context))
        return false;
    m_pInput->MarkBuilt();
    return ABuildSource::Build(context);
}

void ABuildMethod::AddInput(const std::shared_ptr<ABuildSource>& source)
{
    // A method that was its own input would have to be built before itself.
    if (!AcAssert::Assert(source != nullptr && source.get() != this, "Invalid Build Source!", __FILE__,
                          __LINE__))
        return;
    m_pInput->Add(source);
}

void ABuildMethod::SetOwner(ABuildManager* owner)
{
    ABuildSource::SetOwner(owner);
    m_pInput->Update(owner, GetId());
}

const ABuildInput* ABuildMethod::GetInputList() const
{
    // The pointer is borrowed: the list stays owned by m_pInput, which an assignment to this
    // method replaces.
    return m_pInput.get();
}

} // namespace ZymCore
