// AScenePtrCollectorFactory: the one collector factory of the process lives in this library.
#include <ZymVizData/AScenePtrCollectorFactory.h>

namespace ZymCore
{

template class TSingleton<AScenePtrCollectorFactory>;

AScenePtrCollectorFactory::~AScenePtrCollectorFactory() {}

} // namespace ZymCore
