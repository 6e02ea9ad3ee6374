// AParameterItemSetSerializer: the parameter-set file, a compressed "Zymora" document.
#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>

#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AProductSettings.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>

namespace ZymCore
{

namespace
{
// Saves and loads a parameter set as a compressed XML document. Save builds the whole document in
// memory through AOStreamXML, then AArchiveZip packs and writes it. Load goes the other way and
// fills the set the caller passes in.
const wchar_t kRoot[] = L"Zymora";
const wchar_t kVersion[] = L"2.0";
const wchar_t kSetElement[] = L"Parameters";
} // namespace

AParameterItemSetSerializer::AParameterItemSetSerializer()
    : m_FileFilter(L"Zymora Parameters(*.zparam)|*.zparam||")
{
}

AParameterItemSetSerializer::AParameterItemSetSerializer(const AParameterItemSetSerializer& other) = default;
AParameterItemSetSerializer&
AParameterItemSetSerializer::operator=(const AParameterItemSetSerializer& other) = default;
AParameterItemSetSerializer::~AParameterItemSetSerializer() {}

bool AParameterItemSetSerializer::Save(const std::wstring& path,
                                       const std::shared_ptr<AParameterItemSet>& set) const
{
    // The save mode puts the XML declaration into the new document; the load mode used below
    // starts with an empty one.
    ASerializationXML xml(SERIALIZE_SAVE);
    {
        AOStreamXML out(xml);
        out.Initialize(kRoot);
        out.Attribute(L"version", kVersion);
        out.Attribute(L"support", AProductSettings::SupportAddress);
        SerializePointer(out, kSetElement, set);
        out.Pop();
    }
    AArchiveZip archive;
    archive.SetFile(path);
    // The kind goes into the message reported when writing fails.
    archive.SetKind(L"parameter");
    return archive.Save(xml);
}

bool AParameterItemSetSerializer::Load(const std::wstring& path,
                                       std::shared_ptr<AParameterItemSet>& set) const
{
    if (!AcAssert::Assert(set != nullptr, "Serialize meets NULL pointer", __FILE__, __LINE__))
        return false;
    // Malformed XML does not return false: the rapidxml::parse_error passes through the archive to
    // the caller, with the set still unchanged.
    AArchiveZip archive;
    archive.SetFile(path);
    ASerializationXML xml(SERIALIZE_LOAD);
    // The set is emptied only once the whole document has been read and parsed.
    if (!archive.Load(xml))
        return false;
    // From here the old parameters are gone, so a document without the expected root returns false
    // and leaves the set empty.
    set->RemoveAll();
    AIStreamXML in(xml);
    if (!in.Initialize(kRoot))
        return false;
    SerializePointer(in, kSetElement, &set);
    in.Pop();
    return true;
}

} // namespace ZymCore
