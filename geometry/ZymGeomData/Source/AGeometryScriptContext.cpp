// AGeometryScriptContext: construction and copying of the geometry script context.
#include <ZymGeomData/AGeometryScriptContext.h>

#include <ZymCoreData/AParameterItemSet.h>

namespace ZymCore
{

AGeometryScriptContext::AGeometryScriptContext() {}

AGeometryScriptContext::AGeometryScriptContext(const AGeometryScriptContext& other) = default;

AGeometryScriptContext& AGeometryScriptContext::operator=(const AGeometryScriptContext& other) = default;

AGeometryScriptContext::~AGeometryScriptContext() {}

} // namespace ZymCore
