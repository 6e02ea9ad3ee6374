// ASerializeContext: the base of every serialization context, with its named sub-contexts.
#pragma once

#include <map>
#include <string>

namespace ZymCore
{

// The sub-context table does not own the contexts it points to; copies copy the pointers.
class ASerializeContext
{
public:
    ASerializeContext() {}
    ASerializeContext(const ASerializeContext& other) : m_SubContexts(other.m_SubContexts) {}
    ASerializeContext& operator=(const ASerializeContext& other)
    {
        m_SubContexts = other.m_SubContexts;
        return *this;
    }
    virtual ~ASerializeContext();

    // Replaces an entry of the same name.
    void AddSubContext(const std::wstring& name, ASerializeContext* context);
    // Null when no context is filed under the name.
    ASerializeContext* FindSubContext(const std::wstring& name) const;

private:
    std::map<std::wstring, ASerializeContext*> m_SubContexts;
};

} // namespace ZymCore
