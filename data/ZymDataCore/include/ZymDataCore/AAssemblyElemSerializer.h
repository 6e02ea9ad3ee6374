// AAssemblyElemSerializer: packed assembly files (".zsam"): a document and the id of its assembly.
#pragma once

#include <ZymCoreData/AObjectId.h>

#include <memory>
#include <string>

namespace ZymCore
{

class AAssemblyElement;
class ADocument;

// A packed assembly file is the compressed XML text (AArchiveZip) of the root "Zymora" (version
// "3.0") holding an ASmartAssembly as the object node "SmartAssembly": the whole document, then the
// assembly's id. Placing one merges that document into the target.
class AAssemblyElemSerializer
{
public:
    AAssemblyElemSerializer();

    // The file-dialog filter of packed assemblies.
    const std::wstring& GetFileFilter() const { return m_FileFilter; }

    // Writes the document and the id as they are (the id is not looked up). False when the file
    // cannot be written (the previous file stays) or the document is empty ("Document is NULL!").
    bool Save(const std::wstring& path, ADocument* document, AObjectId assemblyId);
    // Reads the file into a new document, stored in `document`, and the assembly id into
    // `assemblyId` (InvalidObjectId when the file holds none), then regenerates every element of
    // the new document with hints 14 and undo recording off; true when the id is valid. A file that
    // cannot be read, is not a packed file or holds no XML, or has no "Zymora" root or no
    // "SmartAssembly" node (level-2 log event "Invalid smart assembly!") gives false and changes
    // neither argument.
    bool Load(const std::wstring& path, std::shared_ptr<ADocument>& document, AObjectId& assemblyId);
    // Loads the file as above and merges its document into `target` (ADocument::MergeDocument: no
    // event, no regeneration, one add record per element in the open transaction); the assembly
    // element under its new id in `target`. Empty, `target` unchanged: a file that does not load,
    // an id that names no assembly element ("Can't find assembly!"), a merge that files nothing
    // ("Failed to merege assmebly"), an empty target ("Document is NULL!").
    std::shared_ptr<AAssemblyElement> Load(ADocument* target, const std::wstring& path);

private:
    std::wstring m_FileFilter;
};

} // namespace ZymCore
