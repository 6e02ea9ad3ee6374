// The export operations: an element's shapes to an exchange file, a procedural element to a packed
// model file, an assembly to a packed assembly file, each through the file dialog.
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <string>

namespace ZymCore
{

class AViewContext;

// Each operation works on the document of the context's view and asks for the path with a save
// dialog. A cancelled dialog answers true and writes nothing. A view without document asserts
// "Document is NULL!" and answers false.

// Writes the shapes of the topo-shape element through the B-rep file service of the name. False
// without that service ("BrepFileService is NULL"), and, after the dialog, for an element that is
// missing, not a topo-shape element or without shapes, or when the service fails to write.
bool ExportTopoElement(const std::wstring& serviceName, AViewContext* context, AObjectId elementId);
// The same, the dialog proposing the file title (a document's title, without extension) with the
// format's extension; an empty title proposes the element's name as above. `written`, when given, is
// the path of the file written, left as it was when none was.
bool ExportTopoElement(const std::wstring& serviceName, AViewContext* context, AObjectId elementId,
                       const std::wstring& fileTitle, std::wstring* written = nullptr);

// Writes the procedural element as a packed model file; false for a missing element or one of
// another class (before the dialog), else the writer's result. In both packed exports a name typed
// without extension gets the packed format's own.
bool ExportProceduralElement(AViewContext* context, AObjectId elementId);
// The same, the dialog proposing the file title with the packed model's extension; an empty title
// proposes the element's name.
bool ExportProceduralElement(AViewContext* context, AObjectId elementId, const std::wstring& fileTitle);

// Writes the document and the assembly's id as a packed assembly file; false for a missing element
// or one that is not an assembly (before the dialog), else the writer's result.
bool ExportAssemblyElement(AViewContext* context, AObjectId elementId);
// The same, the dialog proposing the file title with the packed assembly's extension; an empty title
// proposes the element's name.
bool ExportAssemblyElement(AViewContext* context, AObjectId elementId, const std::wstring& fileTitle);

} // namespace ZymCore
