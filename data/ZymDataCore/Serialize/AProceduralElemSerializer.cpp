// AProceduralElemSerializer: saving a procedural element to a packed model file and reading it back.
#include <ZymDataCore/AProceduralElemSerializer.h>

#include "PackedFile.h"

#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AProceduralElement.h>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <exception>
#include <string>

namespace ZymCore
{

namespace
{

const wchar_t* const kVersion = L"2.0";
const wchar_t* const kNode = L"SmartModel";

// A fresh version-4 UUID in its 36-character lowercase text form, from a generator seeded afresh.
bool NewTypeGuid(std::wstring& guid)
{
    try
    {
        boost::uuids::random_generator generator;
        const std::string text = boost::uuids::to_string(generator());
        guid.assign(text.begin(), text.end());
        return true;
    }
    catch (const std::exception&)
    {
        // The system's entropy source refused: no file rather than one whose type repeats another's.
        return false;
    }
}

// Gives the element a GUID for the life of the guard and then the one it had.
class TypeGuidSwap
{
public:
    TypeGuidSwap(AProceduralElement& element, const std::wstring& guid)
        : m_Element(element), m_Before(element.GetTypeGuid())
    {
        m_Element.SetTypeGuid(guid);
    }
    ~TypeGuidSwap() { m_Element.SetTypeGuid(m_Before); }
    TypeGuidSwap(const TypeGuidSwap&) = delete;
    TypeGuidSwap& operator=(const TypeGuidSwap&) = delete;

private:
    AProceduralElement& m_Element;
    std::wstring m_Before;
};

} // namespace

AProceduralElemSerializer::AProceduralElemSerializer() : m_FileFilter(L"Zymora Smart Model(*.zsmm)|*.zsmm||")
{
}

bool AProceduralElemSerializer::Save(const std::wstring& path,
                                     const std::shared_ptr<AProceduralElement>& element)
{
    if (!AcAssert::Assert(element != nullptr, "Element is NULL!", __FILE__, __LINE__))
        return false;
    std::wstring guid;
    if (!AcAssert::Assert(NewTypeGuid(guid), "Failed to make a type GUID!", __FILE__, __LINE__))
        return false;

    ASerializationXML xml(SERIALIZE_SAVE);
    {
        // Only the file carries the new GUID: exporting leaves the document as it was.
        TypeGuidSwap swap(*element, guid);
        AOStreamXML out(xml);
        PackedFile::WriteRoot(out, kVersion);
        SerializePointer(out, kNode, element.get());
        out.Pop();
    }
    return PackedFile::Write(path, xml, L"packed model");
}

std::shared_ptr<AProceduralElement> AProceduralElemSerializer::Load(const std::wstring& path)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    if (!PackedFile::Read(path, xml))
        return std::shared_ptr<AProceduralElement>();
    AIStreamXML in(xml);
    if (!PackedFile::Enter(in, kNode))
    {
        // A default element would be placed as if it were the file's component.
        ALogEvent(LOG_ERROR, L"Invalid smart model!").Raise();
        return std::shared_ptr<AProceduralElement>();
    }
    std::shared_ptr<AProceduralElement> element = std::make_shared<AProceduralElement>();
    element->Serialize(in);
    in.Pop();
    in.Pop();
    return element;
}

} // namespace ZymCore
