// PackedFile: the root and the compressed file of packed model and packed assembly files.
#include "PackedFile.h"

#include <ZymCoreData/AProductSettings.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

namespace ZymCore
{

namespace PackedFile
{

void WriteRoot(AOStreamXML& out, const wchar_t* version)
{
    out.Initialize(Root);
    out.Attribute(L"version", version);
    out.Attribute(L"support", AProductSettings::SupportAddress);
}

bool Write(const std::wstring& path, ASerializationXML& xml, const std::wstring& kind)
{
    AArchiveZip archive;
    archive.SetFile(path);
    archive.SetKind(kind);
    return archive.Save(xml);
}

bool Read(const std::wstring& path, ASerializationXML& xml)
{
    AArchiveZip archive;
    archive.SetFile(path);
    try
    {
        return archive.Load(xml);
    }
    catch (const rapidxml::parse_error&)
    {
        // A file from outside whose text is not XML is a refused file like any other; the parser
        // has written the error to the log.
        return false;
    }
}

bool Enter(AIStreamXML& in, const wchar_t* node)
{
    if (!in.Initialize(Root))
        return false;
    if (in.Push(node))
        return true;
    in.Pop();
    in.Pop();
    return false;
}

} // namespace PackedFile

} // namespace ZymCore
