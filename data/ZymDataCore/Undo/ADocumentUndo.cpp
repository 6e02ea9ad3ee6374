// The steps by which documents and elements record their changes for undo.
#include <ZymDataCore/ADocument.h>

#include <ZymCoreData/AParameterItem.h>
#include <ZymDataCore/AElement.h>

namespace ZymCore
{

// Until the document keeps an undo manager, changes are not recorded.

void ADocument::UndoRecordAdd(const std::shared_ptr<AElement>& element, bool announce) {}

void ADocument::UndoRecordRemove(const std::shared_ptr<AElement>& element, bool announce) {}

void ADocument::UndoClear() {}

void ADocument::UndoSuspend() {}

void ADocument::UndoResume() {}

void AElement::UndoRecordModify(const std::shared_ptr<AParameterItem>& oldItem, unsigned int hints) {}

} // namespace ZymCore
