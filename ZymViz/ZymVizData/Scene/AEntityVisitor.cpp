// AEntityVisitor: its destructor, which anchors the visitor's table of operations in this library.
#include <ZymVizData/AEntityVisitor.h>

namespace ZymCore
{

AEntityVisitor::~AEntityVisitor() {}

} // namespace ZymCore
