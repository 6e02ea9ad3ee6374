// A shared library other than ZymDataCore that observes and raises document events.
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <string>
#include <vector>

namespace ZymCore
{
class ADocument;
}

namespace ZymDataCorePeer
{

// Connects one observer per document event inside the peer; each event seen adds a line such as
// "close", "add 100001", "update 100002 1" or "select 100001 100002".
void StartObserving();
// Disconnects the peer's observers and forgets what they saw.
void StopObserving();
const std::vector<std::string>& Seen();

// Raises, from inside the peer, an add event for a new element of the given id.
void RaiseAdd(ZymCore::ADocument* document, ZymCore::AObjectId id);

} // namespace ZymDataCorePeer
