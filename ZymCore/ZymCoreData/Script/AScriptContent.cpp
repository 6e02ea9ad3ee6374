// AScriptContent: identity, validity and XML form.
#include <ZymCoreData/AScriptContent.h>

#include <ZymCoreData/AObjectImpl.h>

namespace ZymCore
{

// Describes a script by its language plus a file URL or inline text, decides whether that
// combination is valid, and stores the three fields in XML.
ZYM_OBJECT_IMPL(AScriptContent, L"AScriptContent")

AScriptContent::AScriptContent() {}
AScriptContent::AScriptContent(const AScriptContent& other) = default;
AScriptContent& AScriptContent::operator=(const AScriptContent& other) = default;
AScriptContent::~AScriptContent() {}

bool AScriptContent::IsValid() const
{
    return !m_Language.empty() && (!m_FileUrl.empty() || !m_Content.empty());
}

std::string AScriptContent::Problem() const
{
    if (IsValid())
        return std::string();
    // An emptied editor leaves a language and no text.
    if (!m_Language.empty())
        return "The script is empty: there is nothing to run";
    // Reached only when the language is empty, even if a URL or text is set.
    return "Geometry Script content is invalid!";
}

template <class ZymStream> void AScriptContent::SerializeMembers(ZymStream& stream)
{
    // These literals name the stored members, so changing one would keep documents already saved
    // from matching.
    SerializeMember(stream, ZYM_XML_NAME(L"m_Language"), &m_Language);
    SerializeMember(stream, ZYM_XML_NAME(L"m_FileUrl"), &m_FileUrl);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Content"), &m_Content);
}

} // namespace ZymCore
