// TextArchive, Saved and the promises every loaded document keeps, for the document readers' fuzz
// targets.
#pragma once

#include "FuzzSupport.h"

#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymDataCore/AAssemblyElement.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/AInstanceElement.h>
#include <ZymDataCore/ASystemId.h>

#include <utility>
#include <vector>

namespace ZymFuzz
{

// The document's text kept in memory; reading parses it, so parse errors pass as they do from files.
class TextArchive : public ZymCore::AArchive
{
public:
    explicit TextArchive(std::vector<char> text = {}) : m_Text(std::move(text)) {}
    bool Save(ZymCore::ASerializationXML& xml) override
    {
        m_Text.clear();
        xml.WriteMemory(m_Text);
        return true;
    }
    bool Load(ZymCore::ASerializationXML& xml) override
    {
        xml.ReadMemory(m_Text);
        return true;
    }
    const std::vector<char>& Text() const { return m_Text; }

private:
    std::vector<char> m_Text;
};

// The text Save writes for the document.
inline std::vector<char> Saved(ZymCore::ADocument& document)
{
    TextArchive archive;
    document.Save(archive);
    return archive.Text();
}

// The id is none, or names a filed element that the counter is not below.
inline bool Resolves(const ZymCore::ADocument& document, const ZymCore::AObjectId& id)
{
    return id == ZymCore::AObjectId::InvalidObjectId ||
           (document.FindElement(id) && !(document.GetId() < id));
}

// No reference of a filed element names a missing one: an instance's type and connections, an
// assembly's instances. Instances and assemblies are all listed in the instance and type tables.
inline void CheckReferences(const ZymCore::ADocument& document)
{
    using namespace ZymCore;
    for (const AObjectId& tableId : {ASystemId::InstanceElementTable, ASystemId::TypeElementTable})
    {
        const std::shared_ptr<AElementTable> table = document.FindTable(tableId);
        if (!table)
            Fail("the system tables stay");
        for (const AObjectId& id : table->GetElementIds())
        {
            const std::shared_ptr<AElement> element = document.FindElement(id);
            if (const auto instance = std::dynamic_pointer_cast<AInstanceElement>(element))
            {
                if (!Resolves(document, instance->GetTypeElementId()))
                    Fail("an instance's type id names a filed element");
                for (const auto& ref : instance->GetConnectReferences())
                    if (!Resolves(document, ref.second))
                        Fail("a connect reference names a filed element");
            }
            if (const auto assembly = std::dynamic_pointer_cast<AAssemblyElement>(element))
                for (const AObjectId& member : assembly->GetInstanceIds())
                    if (!Resolves(document, member))
                        Fail("an assembly's instance ids name filed elements");
        }
    }
}

// A document that came from a load names only what it holds, and saved and loaded again it gives
// the same text.
inline void CheckReload(ZymCore::ADocument& loaded)
{
    CheckReferences(loaded);
    const std::vector<char> text = Saved(loaded);
    ZymCore::ADocument again;
    TextArchive archive(text);
    if (!again.Load(archive) || Saved(again) != text)
        Fail("a loaded document saved and loaded again gives the same text");
    CheckReferences(again);
}

// The document saved and loaded once keeps the promises of a loaded document.
inline void CheckSavedAndReloaded(ZymCore::ADocument& document)
{
    ZymCore::ADocument loaded;
    TextArchive archive(Saved(document));
    if (!loaded.Load(archive))
        Fail("a saved document loads");
    CheckReload(loaded);
}

} // namespace ZymFuzz
