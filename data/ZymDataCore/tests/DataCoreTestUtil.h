// The document-model tests' own fixtures and assertions: probe elements of each family, a recorder of
// every document event, and the XML text of a document.
#pragma once

#include <AMath/Vector3.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreData/Serialize/AOStreamXML.h>
#include <ZymCoreData/Serialize/ASerializationImpl.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreService/AEventHandle.h>
#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElement.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/AStyleElement.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymVizData/AEntity.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymTest
{

using namespace ZymCore;

// An element that records its regenerations and the parameters asked of it, with the name each
// answer held: PreModifyParameter asks before the value changes.
class ProbeElement : public AElement
{
public:
    void Regenerate(unsigned int hints) override { regenerations.push_back(hints); }
    std::shared_ptr<AParameterItem> GetParameter(const std::wstring& id) const override
    {
        std::shared_ptr<AParameterItem> item = AElement::GetParameter(id);
        asked.push_back(id + L"=" + (item ? item->GetStringValue() : L"<none>"));
        return item;
    }
    // Lets a test change a parameter the element does not list.
    void Modify(const std::wstring& id, unsigned int hints) { PreModifyParameter(id, hints); }

    std::vector<unsigned int> regenerations;
    mutable std::vector<std::wstring> asked;
};

// The probes of the element families carry class ids of their own, as every real subclass does.
class ProbeStyle : public AStyleElement
{
    ZYM_OBJECT_IDENTITY(ProbeStyle, AStyleElement)

public:
    int GetStyleKind() const override { return 0; }
};

class ProbeType : public ATypeElement
{
    ZYM_OBJECT_IDENTITY(ProbeType, ATypeElement)
};

class ProbeSubType : public ProbeType
{
    ZYM_OBJECT_IDENTITY(ProbeSubType, ProbeType)
};

class ProbeInstance : public AInstanceElement
{
    ZYM_OBJECT_IDENTITY(ProbeInstance, AInstanceElement)

public:
    AObjectId GetTypeElementId() const override { return AObjectId::InvalidObjectId; }
    std::shared_ptr<ASceneNode> CreateNode(AModelContext&) override { return nullptr; }
};

// A type element that counts its regenerations.
class CountingType : public ProbeType
{
    ZYM_OBJECT_IDENTITY(CountingType, ProbeType)

public:
    void Regenerate(unsigned int hints) override { regenerations.push_back(hints); }
    std::vector<unsigned int> regenerations;
};

// An instance that reports relation kind 1 toward its type (when it has one), kind 2 toward every
// element it is connected to and kind 3 toward every element it owns, and counts its regenerations.
class LinkedInstance : public AInstanceElement
{
    ZYM_OBJECT_IDENTITY(LinkedInstance, AInstanceElement)

public:
    explicit LinkedInstance(AObjectId type = AObjectId::InvalidObjectId,
                            std::vector<AObjectId> connected = {}, std::vector<AObjectId> owned = {})
        : type(type), connected(std::move(connected)), owned(std::move(owned))
    {
    }
    AObjectId GetTypeElementId() const override { return type; }
    std::shared_ptr<ASceneNode> CreateNode(AModelContext&) override { return nullptr; }
    void GetRelations(ARelationContext& context) const override;
    void Regenerate(unsigned int hints) override { regenerations.push_back(hints); }

    AObjectId type;
    std::vector<AObjectId> connected;
    std::vector<AObjectId> owned;
    std::vector<unsigned int> regenerations;
};

class ProbeSubView : public ADBView
{
    ZYM_OBJECT_IDENTITY(ProbeSubView, ADBView)
};

// Records every document event while it lives, one line each: "close", "load", "save",
// "update-document", "add <id>", "remove <id> found|gone" (whether the document still finds the
// element during the call), "update <id> <hints>", "property <id>", "select <ids...>"; events of
// another document than the watched one are recorded with a leading "other ". Its handles are
// disconnected when it ends.
class EventRecorder
{
public:
    explicit EventRecorder(const ADocument* watched = nullptr);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<std::string>& Lines() const { return m_Lines; }
    void Clear() { m_Lines.clear(); }

private:
    void Record(const ADocument* document, const std::string& line);

    const ADocument* m_pWatched;
    std::vector<std::string> m_Lines;
    std::vector<AEventHandle> m_Handles;
};

// What every printed document starts with.
constexpr const char* kXmlDeclaration = "<?xml Version=\"1.0\" encoding=\"utf-8\"?>";

// The printed document <Root><element type="class">object form</element></Root>.
template <class T> std::string ObjectText(const T& object, const std::wstring& element = L"Object")
{
    ASerializationXML xml(SERIALIZE_SAVE);
    AOStreamXML out(xml);
    out.Initialize(L"Root");
    SerializePointer(out, element, &object);
    out.Pop();
    std::vector<char> bytes;
    xml.WriteMemory(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Reads the object in place from a text ObjectText printed; false when the text has no root.
template <class T>
bool ReadObjectText(const std::string& text, T& object, const std::wstring& element = L"Object")
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(std::vector<char>(text.begin(), text.end()));
    AIStreamXML in(xml);
    if (!in.Initialize(L"Root"))
        return false;
    SerializePointer(in, element, &object);
    in.Pop();
    return true;
}

// The object form of the document: its counter, its tables with their member ids, and its elements.
inline std::string DocumentText(const ADocument& document)
{
    return ObjectText(document, L"Document");
}

// An archive that keeps the printed text in memory: Save stores it, Load parses it (a text that does
// not parse throws rapidxml::parse_error, as every archive's reader does).
class TextArchive : public AArchive
{
public:
    TextArchive() {}
    explicit TextArchive(std::string text) : text(std::move(text)) {}
    bool Save(ASerializationXML& xml) override
    {
        std::vector<char> bytes;
        xml.WriteMemory(bytes);
        text.assign(bytes.begin(), bytes.end());
        return true;
    }
    bool Load(ASerializationXML& xml) override
    {
        xml.ReadMemory(std::vector<char>(text.begin(), text.end()));
        return true;
    }
    std::string text;
};

// The text Save writes for the document.
inline std::string SavedText(ADocument& document)
{
    TextArchive archive;
    document.Save(archive);
    return archive.text;
}

// A document as a user leaves it: the database view, a type "Bolt" with parameters of several kinds,
// a parameter script, the stable flag and a GUID, a generic element and a plain one, and a removed
// element, so that the counter is above the largest id. Undo recording is off while it is filled.
void FillDocument(ADocument& document);

// A document file's text around the document's member elements (the counter, the table map and the
// element map), under the root with its attributes (" name=\"value\"...").
inline std::string DocumentXml(const std::string& members, const std::string& root = "Zymora",
                               const std::string& attributes = "")
{
    return "<" + root + attributes + "><Document type=\"ADocument\"><AObject/><ADocument>" + members +
           "</ADocument></Document></" + root + ">";
}

// The ids the table of `tableId` lists, as text ("100001 100002"); "<no table>" without one.
std::string TableIds(const ADocument& document, AObjectId tableId);

// The face meshes an entity shows: those of a topology entity, summed over a group's members.
int FaceCount(const std::shared_ptr<AEntity>& entity);

// The entity shows that many face meshes and its box is min..max, within the 0.2 by which the display
// conversion may widen a shape's box.
::testing::AssertionResult IsEntity(const std::shared_ptr<AEntity>& entity, int faces,
                                    const AMath::Vector3& min, const AMath::Vector3& max);

} // namespace ZymTest
