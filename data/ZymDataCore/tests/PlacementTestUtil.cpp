// Class ids of the placement test fixtures.
#include "PlacementTestUtil.h"

#include <ZymCoreData/AObjectImpl.h>

namespace ZymTest
{

ZYM_OBJECT_IDENTITY_IMPL(BoxType, L"BoxType")

} // namespace ZymTest
