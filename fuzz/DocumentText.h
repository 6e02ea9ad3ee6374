// TextArchive and Saved: a document's text kept in memory, for the document readers' fuzz targets.
#pragma once

#include <ZymCoreData/Serialize/AArchive.h>
#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymDataCore/ADocument.h>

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

} // namespace ZymFuzz
