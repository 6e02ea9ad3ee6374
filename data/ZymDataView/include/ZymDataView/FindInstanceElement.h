// FindInstanceElement: the instance element that a selected node's id names.
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <memory>

namespace ZymCore
{

class ADocument;
class AInstanceElement;

// The document's element of the id when it is an instance element; empty when there is none, it is
// of another class, or there is no document.
std::shared_ptr<AInstanceElement> FindInstanceElement(ADocument* document, AObjectId id);

} // namespace ZymCore
