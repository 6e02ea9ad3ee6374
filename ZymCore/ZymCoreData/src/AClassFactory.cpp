// AClassFactory: the one class factory of the process lives in this library.
#include <ZymCoreData/AClassFactory.h>

namespace ZymCore
{

template class TSingleton<AClassFactory>;

AClassFactory::~AClassFactory() {}

} // namespace ZymCore
