// ASystemId: the ids of the four system tables.
#include <ZymDataCore/ASystemId.h>

namespace ZymCore
{

const AObjectId ASystemId::DBViewTable(-100);
const AObjectId ASystemId::StyleElementTable(-101);
const AObjectId ASystemId::InstanceElementTable(-102);
const AObjectId ASystemId::TypeElementTable(-103);

} // namespace ZymCore
