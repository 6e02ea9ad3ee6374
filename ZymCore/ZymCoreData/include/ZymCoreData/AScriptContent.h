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
public:
    AScriptContent();
    AScriptContent(const AScriptContent& other);
    AScriptContent& operator=(const AScriptContent& other);
    ~AScriptContent() override;

    static const AClassId& GetClassId();
    const AClassId& GetRuntimeClassId() const override;
    void Serialize(AIStreamXML& stream) override;
    void Serialize(AOStreamXML& stream) override;

    // A language, and a file or a text.
    bool IsValid() const;

    std::wstring m_Language;
    std::wstring m_FileUrl;
    std::wstring m_Content;

private:
    // The same member order reads and writes.
    template <class Stream> void SerializeMembers(Stream& stream);
    void _internal_test_super() override {}
};

} // namespace ZymCore
