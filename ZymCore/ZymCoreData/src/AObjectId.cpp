// AObjectId: the constant that names no object.
#include "AObjectId.h"

namespace ZymCore
{

const AObjectId AObjectId::InvalidObjectId(-1);

} // namespace ZymCore
