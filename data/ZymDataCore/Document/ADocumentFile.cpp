// ADocument: saving into and loading from an archive under the root "Zymora".
#include <ZymDataCore/ADocument.h>

#include "Serialize/PackedFile.h"

#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymDataCore/ALoadDocumentEvent.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymDataCore/AUndoSetter.h>

namespace ZymCore
{

namespace
{

const wchar_t* const kDocumentNode = L"Document";
const wchar_t* const kVersion = L"3.0";
// Regenerating a loaded document rebuilds geometry, styles, placements and what was never built.
const unsigned int kLoadHints =
    ARegenHint::Geometry | ARegenHint::Style | ARegenHint::Transform | ARegenHint::Unbuilt;

} // namespace

bool ADocument::Save(AArchive& archive)
{
    ASerializationXML xml(SERIALIZE_SAVE);
    AOStreamXML out(xml);
    PackedFile::WriteRoot(out, kVersion);
    SerializePointer(out, kDocumentNode, this);
    out.Pop();
    return archive.Save(xml);
}

bool ADocument::Load(AArchive& archive)
{
    // Everything that can refuse the file happens before Close, so a bad file leaves the open
    // document as it was.
    ASerializationXML xml(SERIALIZE_LOAD);
    if (!archive.Load(xml))
        return false;
    AIStreamXML in(xml);
    if (!in.Initialize(PackedFile::Root))
    {
        ALogEvent(LOG_ERROR, L"Invalid document!").Raise();
        return false;
    }

    Close();
    if (in.Push(kDocumentNode))
        Serialize(in);
    in.Pop();
    {
        // Elements that change parameters while they regenerate must not reach for a transaction.
        AUndoSetter setter(this);
        RegenAllElements(kLoadHints);
    }
    ALoadDocumentEvent(this).Raise();
    return true;
}

} // namespace ZymCore
