// ABuildSource: the build step, parameter changes and XML form shared by every builder.
#include <ZymGeomData/ABuildSource.h>

#include <ZymGeomData/ABuildContext.h>
#include <ZymGeomData/ABuildResult.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

// Gives builders their change tracking and build step. ModifyParameter hands an item to
// OnChangeParameter and sets the modified flag if it was applied. Build clears the flag, lets
// doBuild fill a new result and publishes it through GetOutput. Clearing a set flag also raises
// m_BuildCount, by which ABuildInput notices a rebuild.
ZYM_OBJECT_IDENTITY_IMPL(ABuildSource, L"ABuildSource")
ZYM_OBJECT_SERIALIZE_IMPL(ABuildSource)

template <class ZymStream> void ABuildSource::SerializeMembers(ZymStream& stream)
{
    SerializeMember(stream, ZYM_XML_NAME(L"m_BuildId"), &m_BuildId);
}

// The id is -1 until a manager assigns one. The flag starts set, so the first SetModified(false)
// takes the count from 0 to 1.
ABuildSource::ABuildSource() : m_pOwner(nullptr), m_BuildId(-1), m_Modified(true), m_BuildCount(0) {}

ABuildSource::ABuildSource(const ABuildSource& other)
    : AObject(other), m_pOwner(other.m_pOwner), m_pOutput(other.m_pOutput), m_BuildId(other.m_BuildId),
      m_Modified(other.m_Modified), m_BuildCount(other.m_BuildCount)
{
}

ABuildSource& ABuildSource::operator=(const ABuildSource& other)
{
    m_pOwner = other.m_pOwner;
    m_pOutput = other.m_pOutput;
    m_BuildId = other.m_BuildId;
    m_Modified = other.m_Modified;
    m_BuildCount = other.m_BuildCount;
    return *this;
}

ABuildSource::~ABuildSource() {}

void ABuildSource::SetModified(bool modified)
{
    // Clearing a flag that is already clear adds nothing, so repeated calls do not look like
    // rebuilds to readers.
    if (m_Modified && !modified)
        ++m_BuildCount;
    m_Modified = modified;
}

bool ABuildSource::IsModified() const
{
    return m_Modified;
}

void ABuildSource::ListParameters(AParameterItemSet&) {}

bool ABuildSource::ModifyParameter(const std::shared_ptr<AParameterItem>& item)
{
    if (!AcAssert::Assert(item != nullptr, "Invalid Parameter!", __FILE__, __LINE__))
        return false;
    // Overrides may use the item without a null check, as ABooleanMethod does; the test above
    // guarantees it.
    const bool applied = OnChangeParameter(item);
    if (applied)
        SetModified(true);
    return applied;
}

bool ABuildSource::Build(const std::shared_ptr<ABuildContext>&)
{
    if (!IsModified())
        return true;
    SetModified(false);
    // A new object each time: whoever still holds the previous output, such as a manager, does not
    // see it change.
    std::shared_ptr<ABuildResult> result = std::make_shared<ABuildResult>();
    doBuild(result.get());
    if (result->Size() == 0)
        return false;
    m_pOutput = result;
    return true;
}

const std::shared_ptr<ABuildResult>& ABuildSource::GetOutput() const
{
    return m_pOutput;
}

void ABuildSource::AddInput(const std::shared_ptr<ABuildSource>&) {}

void ABuildSource::SetOwner(ABuildManager* owner)
{
    m_pOwner = owner;
}

bool ABuildSource::OnChangeParameter(const std::shared_ptr<AParameterItem>&)
{
    return false;
}

const ABuildInput* ABuildSource::GetInputList() const
{
    // ABuildInput::LeadsTo takes null as having no inputs and ends that branch of its walk.
    return nullptr;
}

} // namespace ZymCore
