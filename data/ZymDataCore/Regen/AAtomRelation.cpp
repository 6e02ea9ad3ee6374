// AAtomRelation: the four id sets of a relation record and the regeneration of one set.
#include <ZymDataCore/AAtomRelation.h>

#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>

namespace ZymCore
{

namespace
{

bool CheckKind(AAtomRelation::Enum kind)
{
    return AcAssert::Assert(AAtomRelation::IsValidKind(kind), "Invalid relation kind!", __FILE__, __LINE__);
}

} // namespace

void AAtomRelation::AddDependency(Enum kind, const AObjectId& id)
{
    if (CheckKind(kind))
        m_Dependencies[kind].insert(id);
}

void AAtomRelation::RemoveDependency(Enum kind, const AObjectId& id)
{
    if (CheckKind(kind))
        m_Dependencies[kind].erase(id);
}

const std::set<AObjectId>& AAtomRelation::GetDependency(Enum kind) const
{
    static const std::set<AObjectId> none;
    return CheckKind(kind) ? m_Dependencies[kind] : none;
}

void AAtomRelation::Regenerate(Enum kind, ADocument* document, unsigned int hints)
{
    // A copy: an element's regeneration may change the document and so this record.
    const std::set<AObjectId> ids = GetDependency(kind);
    for (const AObjectId& id : ids)
    {
        const std::shared_ptr<AElement> element = document ? document->FindElement(id) : nullptr;
        if (!AcAssert::Assert(element != nullptr, "Element is NULL!", __FILE__, __LINE__))
            continue;
        element->Regenerate(hints);
    }
}

} // namespace ZymCore
