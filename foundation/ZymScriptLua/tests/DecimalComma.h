// DecimalComma: a locale that writes numbers with a decimal comma and orders text as German does, for
// the tests of number text and of string comparisons.
#pragma once

#include <ZymTestSupport/TempFolder.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace ScriptLuaTest
{

// The system's de_DE.UTF-8, else one generated from the locale sources into a temporary folder that
// LOCPATH names while the locale is opened.
class DecimalComma
{
public:
    DecimalComma()
    {
        m_Locale = ::newlocale(LC_NUMERIC_MASK | LC_COLLATE_MASK, "de_DE.UTF-8", nullptr);
        if (m_Locale || !m_Folder.IsMade())
            return;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + m_Folder.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        m_Generated = true;
        ::setenv("LOCPATH", m_Folder.Path().c_str(), 1);
        m_Locale = ::newlocale(LC_NUMERIC_MASK | LC_COLLATE_MASK, "de_DE.UTF-8", nullptr);
        ::unsetenv("LOCPATH");
    }
    ~DecimalComma()
    {
        if (m_Global)
            std::setlocale(LC_NUMERIC, "C");
        if (m_Locale)
            ::freelocale(m_Locale);
    }
    DecimalComma(const DecimalComma&) = delete;
    DecimalComma& operator=(const DecimalComma&) = delete;

    // For the calling thread only.
    locale_t Get() const { return m_Locale; }

    // For the whole process, as a GUI toolkit sets it, until this object goes; false when the
    // locale cannot be had.
    bool SetGlobally()
    {
        if (!m_Locale)
            return false;
        if (m_Generated)
            ::setenv("LOCPATH", m_Folder.Path().c_str(), 1);
        m_Global = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        if (m_Generated)
            ::unsetenv("LOCPATH");
        return m_Global;
    }

private:
    ZymTest::TempFolder m_Folder;
    locale_t m_Locale = nullptr;
    bool m_Generated = false;
    bool m_Global = false;
};

} // namespace ScriptLuaTest
