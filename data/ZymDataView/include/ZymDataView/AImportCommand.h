// The import operations: a file read through a mesh, scene or B-rep file service becomes an import
// element and an instance of it in the view's document.
#pragma once

#include <string>

namespace ZymCore
{

class AViewContext;

// Asks for the file with an open dialog over the service of `fileType`: a mesh file service makes an
// AGeometryImportElement and an AGeometryInstanceElement, else a scene file service an
// ASceneNodeImportElement and an ASceneNodeInstanceElement. The import element keeps the type and
// the whole path; both are named after the path's file name, extension included. Both are added
// with announcement, recorded in the caller's open undo step if any. True also when the dialog is
// cancelled (nothing added). False: a view without document ("Document is NULL!"), no service of the
// type ("Can't find file service!").
bool ImportMeshFile(const std::wstring& fileType, AViewContext* context);

// Files a B-rep mesh file service of the type first when no mesh file service has the name, then
// ImportMeshFile. The service stays filed for the life of the process.
bool ImportBrepFile(const std::wstring& fileType, AViewContext* context);

} // namespace ZymCore
