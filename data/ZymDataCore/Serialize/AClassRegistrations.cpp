// The classes this library files in the class factory, in the order they are filed at start-up.
#include <ZymCoreData/AObjectImpl.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/AAssemblyInstanceElement.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADBViewTable.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ADynamicElement.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AGenericElement.h>
#include <ZymDataCore/AGeometryImportElement.h>
#include <ZymDataCore/AGeometryInstanceElement.h>
#include <ZymDataCore/AInstanceElementTable.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/ASceneNodeImportElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataCore/ASmartAssembly.h>
#include <ZymDataCore/AStyleElementTable.h>
#include <ZymDataCore/ATopoShapeElement.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymDataCore/ATypeElementTable.h>
#include <ZymDataCore/AViewState.h>

// Reading a document creates its tables and elements by these names. Every class is filed here and
// nowhere else, one per line; a slot in parentheses belongs to a class this library does not hold yet
// and is replaced by its registration in place, keeping the order. Abstract and never-read classes
// (AElementTable, AStyleElement, AInstanceElement, the geometry and scene-node bases) are not filed.
namespace ZymCore
{

ZYM_OBJECT_REGISTER(ADBView)

ZYM_OBJECT_REGISTER(ADBViewTable)

ZYM_OBJECT_REGISTER(ADocument)

ZYM_OBJECT_REGISTER(AElement)

ZYM_OBJECT_REGISTER(AViewState)

ZYM_OBJECT_REGISTER(ADynamicElement)

ZYM_OBJECT_REGISTER(AGeometryInstanceElement)

ZYM_OBJECT_REGISTER(AGenericElement)

ZYM_OBJECT_REGISTER(AAssemblyElement)

ZYM_OBJECT_REGISTER(AInstanceElementTable)

ZYM_OBJECT_REGISTER(AAssemblyInstanceElement)

ZYM_OBJECT_REGISTER(AProceduralElement)

ZYM_OBJECT_REGISTER(ASceneNodeInstanceElement)

ZYM_OBJECT_REGISTER(AStyleElementTable)

ZYM_OBJECT_REGISTER(ATopoShapeElement)

ZYM_OBJECT_REGISTER(ATypeElement)

ZYM_OBJECT_REGISTER(ATypeElementTable)

ZYM_OBJECT_REGISTER(ASmartAssembly)

// The two import elements come last, so that documents holding imports read back whole.
ZYM_OBJECT_REGISTER(AGeometryImportElement)

ZYM_OBJECT_REGISTER(ASceneNodeImportElement)

} // namespace ZymCore
