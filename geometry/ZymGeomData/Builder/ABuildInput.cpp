// ABuildInput: building, resolving and collecting the inputs of a method.
#include <ZymGeomData/ABuildInput.h>

#include <ZymGeomData/ABuildManager.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuildSource.h>
#include "Builder/BuildPass.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

ZYM_OBJECT_IDENTITY_IMPL(ABuildInput, L"ABuildInput")
ZYM_OBJECT_SERIALIZE_IMPL(ABuildInput)

template <class ZymStream> void ABuildInput::SerializeMembers(ZymStream& stream)
{
    SerializeList(stream, L"m_SourceIds", &m_SourceIds);
}

ABuildInput::ABuildInput() {}

ABuildInput::ABuildInput(const ABuildInput& other)
    : AObject(other), m_Sources(other.m_Sources), m_SourceIds(other.m_SourceIds),
      m_BuiltCounts(other.m_BuiltCounts)
{
}

ABuildInput& ABuildInput::operator=(const ABuildInput& other)
{
    m_Sources = other.m_Sources;
    m_SourceIds = other.m_SourceIds;
    m_BuiltCounts = other.m_BuiltCounts;
    return *this;
}

ABuildInput::~ABuildInput() {}

void ABuildInput::Add(const std::shared_ptr<ABuildSource>& source)
{
    m_Sources.push_back(source);
    m_SourceIds.push_back(source ? source->GetId() : -1);
}

bool ABuildInput::Build(const std::shared_ptr<ABuildContext>& context)
{
    BuildPass::Scope pass;
    for (const std::shared_ptr<ABuildSource>& source : m_Sources)
    {
        if (!source)
            continue;
        BuildPass::Entry& entry = BuildPass::Of(source.get());
        if (entry.built == BuildPass::Done)
            continue;
        bool built = false;
        if (entry.built == BuildPass::NotVisited)
        {
            entry.built = BuildPass::InProgress;
            built = source->Build(context);
            entry.built = BuildPass::Done;
        }
        AcAssert::Assert(built, "Failed to build source", __FILE__, __LINE__);
    }
    return true;
}

bool ABuildInput::IsModified() const
{
    BuildPass::Scope pass;
    if (m_BuiltCounts.size() != m_Sources.size())
        return true;
    auto count = m_BuiltCounts.begin();
    for (const std::shared_ptr<ABuildSource>& source : m_Sources)
    {
        const unsigned long builtFrom = *count++;
        if (!source)
            continue;
        if (source->m_BuildCount != builtFrom)
            return true;
        BuildPass::Entry& entry = BuildPass::Of(source.get());
        if (entry.queried == BuildPass::NotVisited)
        {
            entry.queried = BuildPass::InProgress;
            entry.modified = source->IsModified();
            entry.queried = BuildPass::Done;
        }
        // A builder still being asked further up (a cycle) counts as unmodified here.
        if (entry.queried == BuildPass::Done && entry.modified)
            return true;
    }
    return false;
}

void ABuildInput::MarkBuilt()
{
    m_BuiltCounts.clear();
    m_BuiltCounts.reserve(m_Sources.size());
    for (const std::shared_ptr<ABuildSource>& source : m_Sources)
        m_BuiltCounts.push_back(source ? source->m_BuildCount : 0);
}

bool ABuildInput::IsValid() const
{
    for (const std::shared_ptr<ABuildSource>& source : m_Sources)
    {
        if (!source)
            return false;
    }
    return true;
}

void ABuildInput::Update(ABuildManager* manager, int before)
{
    for (int id : m_SourceIds)
    {
        std::shared_ptr<ABuildSource> source;
        if (manager && id >= 0 && id < before)
            source = manager->FindBuilder(id);
        if (!AcAssert::Assert(source != nullptr, "Failed to find source", __FILE__, __LINE__))
            continue;
        m_Sources.push_back(source);
    }
}

void ABuildInput::GetOutput(std::list<std::shared_ptr<ATopoShape>>& shapes) const
{
    for (const std::shared_ptr<ABuildSource>& source : m_Sources)
    {
        if (!source || !source->GetOutput())
            continue;
        const ABuildResult& output = *source->GetOutput();
        shapes.insert(shapes.end(), output.begin(), output.end());
    }
}

int ABuildInput::Size() const
{
    return static_cast<int>(m_Sources.size());
}

} // namespace ZymCore
