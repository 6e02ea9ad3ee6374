// PackedFile: what packed model and packed assembly files share with each other (the compressed file)
// and with the document file (the root).
#pragma once

#include <string>

namespace ZymCore
{

class AIStreamXML;
class AOStreamXML;
class ASerializationXML;

namespace PackedFile
{

// The root element of every file the document model writes.
inline constexpr const wchar_t* Root = L"Zymora";

// Starts the document with the root "Zymora" and its attributes "version" and "support".
void WriteRoot(AOStreamXML& out, const wchar_t* version);
// Stores the text compressed at the path (AArchiveZip); false, the previous file kept, on failure,
// which is told naming the kind of file ("packed model").
bool Write(const std::wstring& path, ASerializationXML& xml, const std::wstring& kind);
// Parses the compressed file at the path; false when the archive refuses it (it logs why) or its
// text is not XML (the parser logs the error).
bool Read(const std::wstring& path, ASerializationXML& xml);
// Enters the root "Zymora" and its child `node`; false, leaving the stream empty, when either is
// missing. The caller pops twice after a true answer.
bool Enter(AIStreamXML& in, const wchar_t* node);

} // namespace PackedFile

} // namespace ZymCore
