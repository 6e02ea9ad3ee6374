// ABuildManager: adding, making, finding and building the builders of one element, and their XML form.
#include <ZymGeomData/ABuildManager.h>

#include <ZymGeomData/ABuildContext.h>
#include <ZymGeomData/ABuildResult.h>
#include <ZymGeomData/ABuilderCreator.h>
#include <ZymGeomData/ABuilderFactory.h>
#include "Builder/BuildPass.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreService/AcAssert.h>

namespace ZymCore
{

// Holds builders in one vector, where a builder's position is its id; new ones go at the end,
// because ABuildInput finds its sources by id. CreateBuilder gets a creator from ABuilderFactory
// by class name and files the product with AddBuilder. Build runs the last builder alone; the
// others take part when a builder reads them through its inputs. A manager may not be held as a
// builder: both AddBuilder and the XML reader refuse one.
ZYM_OBJECT_IMPL(ABuildManager, L"ABuildManager")

namespace
{

// Writer and reader share this name; under another one, lists already stored would be read as
// empty.
const wchar_t* const kBuildMethods = L"m_BuildMethods";

} // namespace

template <class ZymStream> void ABuildManager::SerializeMembers(ZymStream& stream)
{
    SerializeBuilders(stream);
}

void ABuildManager::SerializeBuilders(AOStreamXML& stream)
{
    SerializeVector(stream, kBuildMethods, &m_BuildMethods);
}

void ABuildManager::SerializeBuilders(AIStreamXML& stream)
{
    using namespace SerializeDetail;
    // Reading appends: with 2 builders already held, the first one read gets id 2.
    const std::size_t first = m_BuildMethods.size();
    if (stream.Push(kBuildMethods))
    {
        bool present = stream.Push(ItemElement());
        while (present)
        {
            // The limit counts builders already held too; once it is reached, reading stops and
            // those read so far stay.
            if (!AcAssert::Assert(m_BuildMethods.size() < static_cast<std::size_t>(MaxStoredBuilders),
                                  "Too many builders", __FILE__, __LINE__))
                break;
            std::shared_ptr<ABuildSource> builder;
            if (stream.Push(ValueElement()))
                ItemIO<std::shared_ptr<ABuildSource>>::ReadNew(stream, builder);
            else
                AssertNotImplemented(__FILE__, __LINE__);
            // Pop is due whether or not Push found its element, here and at the two outer levels.
            stream.Pop();
            if (builder && dynamic_cast<ABuildManager*>(builder.get()))
            {
                AcAssert::Assert(false, "Invalid Build Source!", __FILE__, __LINE__);
                builder.reset();
            }
            // An empty place keeps the positions, and so the ids, of the builders after it.
            m_BuildMethods.push_back(builder);
            present = stream.Next(ItemElement());
        }
        stream.Pop();
    }
    stream.Pop();
    for (std::size_t id = first; id < m_BuildMethods.size(); ++id)
    {
        // The position overrides the id the builder was stored with.
        if (m_BuildMethods[id])
            m_BuildMethods[id]->SetId(static_cast<int>(id));
    }
}

ABuildManager::ABuildManager() {}

ABuildManager::ABuildManager(const ABuildManager& other)
    : ABuildSource(other), m_BuildMethods(other.m_BuildMethods)
{
}

ABuildManager& ABuildManager::operator=(const ABuildManager& other)
{
    ABuildSource::operator=(other);
    // Shares the builders instead of cloning them; their owner and ids stay as they were.
    m_BuildMethods = other.m_BuildMethods;
    return *this;
}

ABuildManager::~ABuildManager() {}

int ABuildManager::AddBuilder(const std::shared_ptr<ABuildSource>& builder)
{
    if (!AcAssert::Assert(builder != nullptr, "Input BuildSource is NULL!", __FILE__, __LINE__))
        return -1;
    if (!AcAssert::Assert(dynamic_cast<ABuildManager*>(builder.get()) == nullptr, "Invalid Build Source!",
                          __FILE__, __LINE__))
        return -1;
    builder->SetOwner(this);
    const int id = static_cast<int>(m_BuildMethods.size());
    builder->SetId(id);
    m_BuildMethods.push_back(builder);
    return id;
}

std::shared_ptr<ABuildSource> ABuildManager::CreateBuilder(const std::wstring& className)
{
    ABuilderCreator* creator = TSingleton<ABuilderFactory>::Instance().GetCreator(className);
    if (!AcAssert::Assert(creator != nullptr, "Can't find BuilderSource", __FILE__, __LINE__))
        return std::shared_ptr<ABuildSource>();
    std::shared_ptr<ABuildSource> builder = creator->Create();
    if (AddBuilder(builder) < 0)
        return std::shared_ptr<ABuildSource>();
    return builder;
}

std::shared_ptr<ABuildSource> ABuildManager::FindBuilder(int id) const
{
    // An id in range can still give null, for an empty place left by reading.
    if (id < 0 || id >= GetSourceCount())
        return std::shared_ptr<ABuildSource>();
    return m_BuildMethods[static_cast<std::size_t>(id)];
}

int ABuildManager::GetSourceCount() const
{
    return static_cast<int>(m_BuildMethods.size());
}

bool ABuildManager::Build(const std::shared_ptr<ABuildContext>& context)
{
    if (m_BuildMethods.empty())
        return false;
    const std::shared_ptr<ABuildSource>& last = m_BuildMethods.back();
    if (!last)
        return true;
    BuildPass::Scope pass;
    // ABuildInput::Build marks only the sources it reaches, so the last builder is marked here; a
    // cycle back to it is then reported instead of building it again.
    BuildPass::Of(last.get()).built = BuildPass::InProgress;
    // If this build fails, the former output stays and the result is still true; false means only
    // that there are no builders.
    if (last->Build(context))
        m_pOutput = last->GetOutput();
    return true;
}

void ABuildManager::SetOwner(ABuildManager* owner)
{
    ABuildSource::SetOwner(owner);
    for (const std::shared_ptr<ABuildSource>& builder : m_BuildMethods)
    {
        // The builders belong to this manager, not to the manager's own owner.
        if (builder)
            builder->SetOwner(this);
    }
}

void ABuildManager::doBuild(ABuildResult*) {}

} // namespace ZymCore
