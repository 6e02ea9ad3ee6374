// AAssemblyElement: the assembly's instance ids, its script run and the group node of its instances.
#include <ZymDataCore/AAssemblyElement.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymCoreData/AScriptEngine.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAssemblyScriptContext.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymVizData/AGroupSceneNode.h>

#include <exception>

namespace ZymCore
{

namespace
{

// Runs the context; an exception that escapes the engine counts as a failed run, as for a geometry
// script: it must not leave a document half loaded.
bool RunScript(const std::shared_ptr<AAssemblyScriptContext>& context)
{
    try
    {
        return AScriptEngine::Run(context);
    }
    catch (const std::exception&)
    {
        // A false from here makes CreateSceneNode log the failure and go on to build the group.
        // Only exceptions derived from std::exception are turned into it.
        return false;
    }
}

} // namespace

// Joins a set of instances into one group scene node, after an optional script has worked on them.
// The element keeps only the ids and looks the instances up in its document at each build, so the
// ids must follow any renumbering.
ZYM_OBJECT_IDENTITY_IMPL(AAssemblyElement, L"AAssemblyElement")
ZYM_OBJECT_SERIALIZE_IMPL(AAssemblyElement)

template <class ZymStream> void AAssemblyElement::SerializeMembers(ZymStream& stream)
{
    SerializeSet(stream, L"m_InstanceIds", &m_InstanceIds);
    SerializePointer(stream, ZYM_XML_NAME(L"m_CreateScript"), &m_CreateScript);
}

AAssemblyElement::AAssemblyElement() : m_CreateScript(std::make_shared<AScriptContent>()) {}

// The copy gets its own id set but points to the same script content as the original.
AAssemblyElement::AAssemblyElement(const AAssemblyElement& other)
    : ASceneNodeElement(other), m_CreateScript(other.m_CreateScript), m_InstanceIds(other.m_InstanceIds)
{
}

AAssemblyElement& AAssemblyElement::operator=(const AAssemblyElement& other)
{
    ASceneNodeElement::operator=(other);
    m_CreateScript = other.m_CreateScript;
    m_InstanceIds = other.m_InstanceIds;
    return *this;
}

AAssemblyElement::~AAssemblyElement() {}

// Only the assembly's own parameters matter. For a null or foreign item the result is 0, on which
// ADocument::RegenElement returns without regenerating or raising events.
unsigned int AAssemblyElement::GetRegenHint(const std::shared_ptr<AParameterItem>& item) const
{
    const std::shared_ptr<AParameterItemSet>& own = GetParameters();
    if (item && own && own->FindParameter(item->GetId()))
        return ARegenHint::Geometry | ARegenHint::Style;
    return 0;
}

void AAssemblyElement::Regenerate(unsigned int hints)
{
    ASceneNodeElement::Regenerate(hints);
}

// An id that the map lacks is dropped: {5, 7} with the map 5 to 100001 becomes {100001}. ADocument
// relies on this after loading, when it passes a map of the filed ids onto themselves to shed the
// missing ones.
void AAssemblyElement::RemapElementId(const std::map<AObjectId, AObjectId>& idMap)
{
    // Collected in a second set because old and new ids may overlap: with 5 to 6 and 6 to 7,
    // changing {5, 6} in place could map the new 6 again.
    std::set<AObjectId> remapped;
    for (const AObjectId& id : m_InstanceIds)
    {
        const auto found = idMap.find(id);
        if (found != idMap.end())
            remapped.insert(found->second);
    }
    m_InstanceIds.swap(remapped);
}

std::shared_ptr<ASceneNode> AAssemblyElement::CreateSceneNode(AModelContext& context)
{
    // Without instances there is no node at all, and the script does not run either.
    if (m_InstanceIds.empty())
        return std::shared_ptr<ASceneNode>();

    std::shared_ptr<AAssemblyScriptContext> script = std::make_shared<AAssemblyScriptContext>();
    ADocument* document = GetDocument();
    for (const AObjectId& id : m_InstanceIds)
    {
        const std::shared_ptr<AInstanceElement> instance =
            std::dynamic_pointer_cast<AInstanceElement>(document ? document->FindElement(id) : nullptr);
        // An id with no instance behind it, or an element without a document, costs only that
        // member; the rest are still grouped.
        if (!AcAssert::Assert(instance != nullptr, "pInstanceElem is NULL!", __FILE__, __LINE__))
            continue;
        script->AddInstance(instance);
    }

    // The instances are added before this point so that the script finds them in its context.
    // Without valid content they are grouped as they stand.
    if (m_CreateScript->IsValid())
    {
        script->m_pContent = m_CreateScript;
        script->m_pParameterSet = GetParameters();
        script->SetDocument(document);
        // The script's own verdict is not read: the group is built either way.
        if (!RunScript(script))
            ALogEvent(LOG_ERROR, L"Faild to run assembly script!").Raise();
    }

    std::shared_ptr<AGroupSceneNode> group = std::make_shared<AGroupSceneNode>();
    // Goes through the context rather than the ids, so instances that failed the lookup are not
    // met again. Nodes are requested only after the run, once the script has finished with the
    // instances.
    for (const std::shared_ptr<AInstanceElement>& instance : *script)
    {
        const std::shared_ptr<AGroupSceneNode>& node = instance->GetSceneNode(context);
        if (!AcAssert::Assert(node != nullptr, "SubNode is NULL!", __FILE__, __LINE__))
            continue;
        group->AddChildNode(node);
    }
    // A script may have kept its context: from now on it finds nothing there.
    script->End();
    // The group can be empty if no instance gave a node, but it is not null.
    return group;
}

} // namespace ZymCore
