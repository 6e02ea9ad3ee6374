// AObjectId: the constant that names no object.
#include <ZymCoreData/AObjectId.h>

namespace ZymCore
{

const AObjectId AObjectId::InvalidObjectId(-1);

} // namespace ZymCore
