// AuEditCtrlWordColor: colours the words of an XML word list in a script editor, one group at a time.
#pragma once

#include <map>
#include <memory>
#include <string>

class wxStyledTextCtrl;

namespace ZymCore
{

class ASerializationXML;

// The list: a root element (the first of its name), inside it one element per group (the first of a
// name), inside a group one "item" per word; attributes are ignored, names compare as UTF-8.
// A list that cannot be read or parsed is logged with its path and the parser's message; the
// editor then keeps working without word colours.
// Words are case-sensitive; a word set again takes the later colour. The words of each distinct
// colour form one keyword set of the Lua lexer (sets 1 to 7; set 0 stays the language's own
// keywords), whose style takes the colour. Colours are 0x00BBGGRR values.
class AuEditCtrlWordColor
{
public:
    AuEditCtrlWordColor(wxStyledTextCtrl* editCtrl, const std::wstring& path, const std::wstring& rootName);
    ~AuEditCtrlWordColor();
    AuEditCtrlWordColor(const AuEditCtrlWordColor&) = delete;
    AuEditCtrlWordColor& operator=(const AuEditCtrlWordColor&) = delete;

    void SetWordsColor(const std::wstring& group, unsigned long colour);

    // Whether the list was read and holds the root element.
    bool HasRoot() const { return m_pRoot != nullptr; }
    // Every word coloured so far and its colour.
    const std::map<std::wstring, unsigned long>& GetWordColors() const { return m_WordColors; }

    // Keyword sets that carry word colours: 1 .. MaxColourSets.
    static constexpr int MaxColourSets = 7;

private:
    void ApplyToEditor();

    wxStyledTextCtrl* m_pEditCtrl;
    std::unique_ptr<ASerializationXML> m_pXml;
    void* m_pRoot; // the root element, null when the list has none
    std::map<std::wstring, unsigned long> m_WordColors;
};

} // namespace ZymCore
