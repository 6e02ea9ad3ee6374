// AScriptContent: a script to run: its language, and its file or its text.
#pragma once

#include <ZymCoreData/AObject.h>

#include <string>

namespace ZymCore
{

// The language is the name of the script service that runs the script ("Lua"). The text is
// used when no file is named.
class AScriptContent : public AObject
{
    ZYM_OBJECT(AScriptContent, AObject)

public:
    AScriptContent();
    AScriptContent(const AScriptContent& other);
    AScriptContent& operator=(const AScriptContent& other);
    ~AScriptContent() override;

    // A language, and a file or a text.
    bool IsValid() const;
    // Why the content cannot run, as one line ("The script is empty"); empty when it is valid.
    std::string Problem() const;

    std::wstring m_Language;
    std::wstring m_FileUrl;
    std::wstring m_Content;
};

} // namespace ZymCore
