// ABuilderFactory: filing, finding and removing builder creators by class name.
#include <ZymGeomData/ABuilderFactory.h>

#include <ZymGeomData/ABuilderCreator.h>

namespace ZymCore
{

// Files builder creators by class name and owns them: those still filed are deleted with the
// factory.
template class TSingleton<ABuilderFactory>;

ABuilderFactory::ABuilderFactory() {}

ABuilderFactory::~ABuilderFactory()
{
    for (auto& entry : m_Creators)
        delete entry.second;
    m_Creators.clear();
}

ABuilderCreator* ABuilderFactory::GetCreator(const std::wstring& name) const
{
    const auto found = m_Creators.find(name);
    return found == m_Creators.end() ? nullptr : found->second;
}

bool ABuilderFactory::AddCreator(const std::wstring& name, ABuilderCreator* creator)
{
    if (!creator)
        return false;
    // The first creator under a name wins. On false, for a duplicate or a null, nothing is taken
    // over and the caller still owns its creator.
    return m_Creators.emplace(name, creator).second;
}

void ABuilderFactory::RemoveCreator(const std::wstring& name)
{
    m_Creators.erase(name);
}

} // namespace ZymCore
