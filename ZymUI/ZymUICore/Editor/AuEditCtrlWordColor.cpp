// The word-colour list: reading the groups of the XML list and filling the Lua lexer's keyword sets.
#include <ZymUICore/AuEditCtrlWordColor.h>

#include <ZymCoreData/Serialize/ASerializationXML.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileException.h>
#include <ZymCoreStr/AStringUtil.h>

#include <wx/stc/stc.h>

#include <cstring>
#include <exception>
#include <vector>

namespace ZymCore
{

namespace
{

// Colours words in a Lua editor from groups listed in an XML file. The constructor loads the file
// and keeps the root node, which lives in the document held by m_pXml. Each SetWordsColor call
// merges one group into m_WordColors, and ApplyToEditor then rebuilds all the keyword sets from
// that map.
typedef rapidxml::xml_node<char> Node;

// Compares by length and bytes, and skips comments and text nodes; gives the first match, or null.
Node* FirstChildNamed(Node* parent, const std::string& name)
{
    for (Node* child = parent->first_node(); child; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_element && child->name_size() == name.size() &&
            std::memcmp(child->name(), name.data(), name.size()) == 0)
            return child;
    }
    return nullptr;
}

void LogFailure(const std::wstring& path, const std::string& message)
{
    TSingleton<ALog>::Instance();
    ALogEvent(LOG_ERROR, L"Failed to load: " + path + L": " + AStringUtil::Utf82W(message)).Raise();
}

} // namespace

AuEditCtrlWordColor::AuEditCtrlWordColor(wxStyledTextCtrl* editCtrl, const std::wstring& path,
                                         const std::wstring& rootName)
    : m_pEditCtrl(editCtrl), m_pXml(new ASerializationXML(SERIALIZE_LOAD)), m_pRoot(nullptr)
{
    bool loaded = false;
    try
    {
        loaded = m_pXml->Load(path);
    }
    catch (const rapidxml::parse_error& error)
    {
        LogFailure(path, error.what());
    }
    catch (const AFileException& error)
    {
        LogFailure(path, error.what());
    }
    catch (const std::exception& error)
    {
        LogFailure(path, error.what());
    }
    // After a failed load or with no such root element m_pRoot stays null, and SetWordsColor then
    // does nothing.
    if (loaded)
        m_pRoot = FirstChildNamed(m_pXml->GetDoc(), AStringUtil::W2Utf8(rootName));
}

AuEditCtrlWordColor::~AuEditCtrlWordColor() = default;

void AuEditCtrlWordColor::SetWordsColor(const std::wstring& group, unsigned long colour)
{
    if (!m_pRoot)
        return;
    Node* groupNode = FirstChildNamed(static_cast<Node*>(m_pRoot), AStringUtil::W2Utf8(group));
    if (!groupNode)
        return;
    for (Node* item = groupNode->first_node(); item; item = item->next_sibling())
    {
        if (item->type() != rapidxml::node_element || std::strcmp(item->name(), "item") != 0)
            continue;
        // A word already listed by an earlier group takes the newer colour, because the map holds
        // one colour per word.
        m_WordColors[AStringUtil::Utf82W(std::string(item->value(), item->value_size()))] = colour;
    }
    ApplyToEditor();
}

void AuEditCtrlWordColor::ApplyToEditor()
{
    if (!m_pEditCtrl)
        return;
    // Distinct colours in the order of their first word (words sorted); colours beyond the sets stay plain.
    std::vector<unsigned long> colours;
    std::vector<wxString> sets;
    for (const auto& entry : m_WordColors)
    {
        if (entry.first.empty())
            continue;
        // Linear search for the word's colour. With a red, b blue and c red, colours becomes red,
        // blue and the sets become "a c" and "b".
        std::size_t set = 0;
        while (set < colours.size() && colours[set] != entry.second)
            ++set;
        if (set == colours.size())
        {
            if (colours.size() == static_cast<std::size_t>(MaxColourSets))
                continue;
            colours.push_back(entry.second);
            sets.emplace_back();
        }
        if (!sets[set].empty())
            sets[set] += ' ';
        sets[set] += wxString(entry.first);
    }
    for (int set = 0; set < MaxColourSets; ++set)
    {
        // Set 0 goes to keyword list 1 and style WORD2, set 1 to list 2 and the next style; list
        // 0, the lexer's main keywords, is left alone.
        const int style = wxSTC_LUA_WORD2 + set;
        if (static_cast<std::size_t>(set) < colours.size())
        {
            const unsigned long c = colours[set];
            m_pEditCtrl->SetKeyWords(set + 1, sets[set]);
            // The lowest byte is red, then green, then blue: 0x0080FF gives red 255, green 128,
            // blue 0.
            m_pEditCtrl->StyleSetForeground(style, wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
        else
        {
            // Empties a list that an earlier call may have filled.
            m_pEditCtrl->SetKeyWords(set + 1, wxString());
        }
    }
    // Restyles the whole text, to its end, with the new lists.
    m_pEditCtrl->Colourise(0, -1);
}

} // namespace ZymCore
