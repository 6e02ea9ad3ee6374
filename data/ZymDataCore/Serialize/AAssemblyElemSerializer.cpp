// AAssemblyElemSerializer: saving a document with its assembly to a packed assembly file, reading it
// back into a document of its own, and placing it into another document.
#include <ZymDataCore/AAssemblyElemSerializer.h>

#include "PackedFile.h"

#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymDataCore/ASmartAssembly.h>
#include <ZymDataCore/AUndoSetter.h>

#include <map>

namespace ZymCore
{

namespace
{

// Moves an assembly between a document and a packed file. Save wraps the document and the
// assembly's id in an ASmartAssembly and writes it below the common root. The first Load reverses
// this into a new document and regenerates it; the second builds on the first and merges that
// document into a target, where the assembly is known by a new id.
const wchar_t* const kVersion = L"3.0";
const wchar_t* const kNode = L"SmartAssembly";
// A placed assembly is rebuilt in geometry, styles and placements.
const unsigned int kLoadHints = ARegenHint::Geometry | ARegenHint::Style | ARegenHint::Transform;

} // namespace

AAssemblyElemSerializer::AAssemblyElemSerializer() : m_FileFilter(L"Zymora Smart Assembly (*.zsam)|*.zsam||")
{
}

bool AAssemblyElemSerializer::Save(const std::wstring& path, ADocument* document, AObjectId assemblyId)
{
    if (!AcAssert::Assert(document != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return false;
    ASerializationXML xml(SERIALIZE_SAVE);
    {
        // The carrier and the stream live only in this block, so both are gone before the XML is
        // written to the path.
        ASmartAssembly smart(document, assemblyId);
        AOStreamXML out(xml);
        PackedFile::WriteRoot(out, kVersion);
        SerializePointer(out, kNode, &smart);
        out.Pop();
    }
    return PackedFile::Write(path, xml, L"packed assembly");
}

// The outputs are assigned only at the end, so a refused file leaves them untouched. False can
// still come with a document set, when the file was read but names no assembly.
bool AAssemblyElemSerializer::Load(const std::wstring& path, std::shared_ptr<ADocument>& document,
                                   AObjectId& assemblyId)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    if (!PackedFile::Read(path, xml))
        return false;
    AIStreamXML in(xml);
    if (!PackedFile::Enter(in, kNode))
    {
        // Enter has already left the stream empty here, so this path must not pop.
        ALogEvent(LOG_ERROR, L"Invalid smart assembly!").Raise();
        return false;
    }
    std::shared_ptr<ADocument> loaded = std::make_shared<ADocument>();
    ASmartAssembly smart(loaded.get(), AObjectId::InvalidObjectId);
    smart.Serialize(in);
    // Two pops match the two levels Enter opened, the node and then the root.
    in.Pop();
    in.Pop();
    {
        // Elements that change parameters while they regenerate must not reach for a transaction.
        AUndoSetter setter(loaded.get());
        loaded->RegenAllElements(kLoadHints);
    }
    document = loaded;
    assemblyId = smart.GetAssemblyId();
    return !(assemblyId == AObjectId::InvalidObjectId);
}

std::shared_ptr<AAssemblyElement> AAssemblyElemSerializer::Load(ADocument* target, const std::wstring& path)
{
    if (!AcAssert::Assert(target != nullptr, "Document is NULL!", __FILE__, __LINE__))
        return std::shared_ptr<AAssemblyElement>();
    std::shared_ptr<ADocument> loaded;
    AObjectId assemblyId;
    // The answer is not needed: a refused file leaves the pointer null, and a document without a
    // valid assembly id is left to the lookup below.
    Load(path, loaded, assemblyId);
    if (!loaded)
        return std::shared_ptr<AAssemblyElement>();
    const std::shared_ptr<AAssemblyElement> assembly =
        std::dynamic_pointer_cast<AAssemblyElement>(loaded->FindElement(assemblyId));
    if (!AcAssert::Assert(assembly != nullptr, "Can't find assembly!", __FILE__, __LINE__))
        return std::shared_ptr<AAssemblyElement>();

    // Maps ids of the loaded document to ids in the target: if the file's assembly 5 became 42,
    // the entry is 5 to 42. A missing entry or an invalid new id counts as a failed merge.
    std::map<AObjectId, AObjectId> idMap;
    target->MergeDocument(loaded.get(), idMap);
    const auto merged = idMap.find(assemblyId);
    if (!AcAssert::Assert(merged != idMap.end() && !(merged->second == AObjectId::InvalidObjectId),
                          "Failed to merege assmebly", __FILE__, __LINE__))
        return std::shared_ptr<AAssemblyElement>();
    return assembly;
}

} // namespace ZymCore
