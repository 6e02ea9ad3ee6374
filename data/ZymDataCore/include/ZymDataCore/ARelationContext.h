// ARelationContext: the receiver of the relations an element reports.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymDataCore/AAtomRelation.h>

namespace ZymCore
{

class AElement;

// An element's GetRelations calls AddRelationId once per relation it has: `element` has relation
// `kind` toward the element of `id`.
class ARelationContext
{
public:
    virtual ~ARelationContext();
    virtual void AddRelationId(AAtomRelation::Enum kind, const AElement* element, AObjectId id) = 0;
};

} // namespace ZymCore
