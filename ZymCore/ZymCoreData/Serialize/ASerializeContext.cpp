// ASerializeContext: the table of named sub-contexts.
#include <ZymCoreData/Serialize/ASerializeContext.h>

namespace ZymCore
{

// Looks up sub-contexts by name and hands back the same pointers it was given.
ASerializeContext::~ASerializeContext() {}

void ASerializeContext::AddSubContext(const std::wstring& name, ASerializeContext* context)
{
    // Adding a name again replaces its earlier entry.
    m_SubContexts[name] = context;
}

ASerializeContext* ASerializeContext::FindSubContext(const std::wstring& name) const
{
    // Unlike operator[], find adds no entry for an unknown name.
    const auto found = m_SubContexts.find(name);
    return found == m_SubContexts.end() ? nullptr : found->second;
}

} // namespace ZymCore
