// BuildPass: the per-pass memory of builds and modification queries.
#include "Builder/BuildPass.h"

#include <memory>
#include <unordered_map>

namespace ZymCore
{

namespace BuildPass
{

namespace
{

typedef std::unordered_map<const ABuildSource*, Entry> Entries;

// The pass under way; null between passes.
Entries* s_pCurrent = nullptr;

} // namespace

Scope::Scope() : m_Started(s_pCurrent == nullptr)
{
    if (m_Started)
        s_pCurrent = new Entries();
}

Scope::~Scope()
{
    if (!m_Started)
        return;
    delete s_pCurrent;
    s_pCurrent = nullptr;
}

Entry& Of(const ABuildSource* builder)
{
    return (*s_pCurrent)[builder];
}

} // namespace BuildPass

} // namespace ZymCore
