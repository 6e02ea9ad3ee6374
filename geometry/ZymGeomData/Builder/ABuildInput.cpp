// ABuildInput: building, resolving and collecting the inputs of a method.
#include <ZymGeomData/ABuildInput.h>

#include <ZymGeomData/ABuildManager.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuildSource.h>
#include "Builder/BuildPass.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreService/AcAssert.h>

#include <unordered_set>
#include <vector>

namespace ZymCore
{

// Links a builder to the builders it reads. The links are stored as ids; Update turns them into
// pointers through the manager and leaves out one that would close a cycle, while Add takes a
// pointer directly. Build brings the sources up to date and GetOutput gathers their shapes.
// MarkBuilt notes the sources' build counts and IsModified compares those notes with the present
// counts, so MarkBuilt belongs after a build that used the sources.
ZYM_OBJECT_IDENTITY_IMPL(ABuildInput, L"ABuildInput")
ZYM_OBJECT_SERIALIZE_IMPL(ABuildInput)

template <class ZymStream> void ABuildInput::SerializeMembers(ZymStream& stream)
{
    // Only the ids are stored; after reading, Update has to run before there are sources to build.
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
    // A null source gets id -1, which FindBuilder answers with null. The id is copied here, so the
    // source needs its place in the manager first.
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
        // Done also covers a source whose build failed earlier in the pass: it is neither retried
        // nor reported again.
        if (entry.built == BuildPass::Done)
            continue;
        bool built = false;
        if (entry.built == BuildPass::NotVisited)
        {
            // Set before the call: a cycle that comes back to this source finds InProgress, leaves
            // built false and is reported instead of recursing.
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
        // The source's own flag is not enough: if its count was 3 at MarkBuilt and another reader
        // has since had it rebuilt, the flag is clear again but the count is 4.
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
    // A null source still gets a count, 0, because IsModified walks both lists in step.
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

void ABuildInput::Update(ABuildManager* manager, int reader)
{
    // Builders taken already (with Add, or by an earlier call) stay as they are.
    if (!m_Sources.empty())
        return;
    const std::shared_ptr<ABuildSource> self = manager ? manager->FindBuilder(reader) : nullptr;
    // What one id's walk learnt serves the next: taking an input only adds ways out of the reader,
    // never a way back to it.
    std::unordered_set<const ABuildSource*> clear;
    std::unordered_set<const ABuildSource*> leading;
    for (int id : m_SourceIds)
    {
        std::shared_ptr<ABuildSource> source;
        if (manager && id != reader)
            source = manager->FindBuilder(id);
        if (source && self && LeadsTo(source.get(), self.get(), clear, leading))
            source.reset();
        // A refused id leaves no place behind, so m_Sources can be shorter than m_SourceIds and
        // positions in the two need not agree.
        if (!AcAssert::Assert(source != nullptr, "Failed to find source", __FILE__, __LINE__))
            continue;
        m_Sources.push_back(source);
    }
}

bool ABuildInput::LeadsTo(const ABuildSource* from, const ABuildSource* target,
                          std::unordered_set<const ABuildSource*>& clear,
                          std::unordered_set<const ABuildSource*>& leading)
{
    if (leading.count(from))
        return true;
    if (clear.count(from))
        return false;
    // A work list, not recursion: a stored graph may be a long chain.
    std::unordered_set<const ABuildSource*> seen{from};
    std::vector<const ABuildSource*> pending{from};
    while (!pending.empty())
    {
        const ABuildSource* builder = pending.back();
        pending.pop_back();
        if (builder == target || leading.count(builder))
        {
            // Only the start is known to lead to the target; other builders seen on the way may
            // lie on side branches.
            leading.insert(from);
            return true;
        }
        // Only inputs already taken count. If 0 reads 1 and 1 reads 0, updating 0 first accepts 1;
        // updating 1 then finds that 0 leads back to it and refuses 0.
        if (const ABuildInput* inputs = builder->GetInputList())
            for (const std::shared_ptr<ABuildSource>& input : inputs->m_Sources)
                if (input && clear.count(input.get()) == 0 && seen.insert(input.get()).second)
                    pending.push_back(input.get());
    }
    clear.insert(seen.begin(), seen.end());
    return false;
}

void ABuildInput::GetOutput(std::list<std::shared_ptr<ATopoShape>>& shapes) const
{
    for (const std::shared_ptr<ABuildSource>& source : m_Sources)
    {
        if (!source || !source->GetOutput())
            continue;
        const ABuildResult& output = *source->GetOutput();
        // Appends in source order and leaves what the caller's list already holds.
        shapes.insert(shapes.end(), output.begin(), output.end());
    }
}

int ABuildInput::Size() const
{
    return static_cast<int>(m_Sources.size());
}

} // namespace ZymCore
