// ABuilderFactory: the process-wide registry of builder creators by class name.
#pragma once

#include <ZymCoreService/TSingleton.h>

#include <map>
#include <string>

namespace ZymCore
{

class ABuilderCreator;

// The one factory is TSingleton<ABuilderFactory>::Instance(), instantiated in ZymGeomData. It owns
// the creators filed in it and destroys them with itself; it cannot be copied, since two factories
// would destroy the same creators. Names compare exactly (case-sensitive).
class ABuilderFactory : public TSingleton<ABuilderFactory>
{
public:
    ABuilderFactory();
    ABuilderFactory(const ABuilderFactory&) = delete;
    ABuilderFactory& operator=(const ABuilderFactory&) = delete;
    ~ABuilderFactory();

    // The creator filed under the name, or null.
    ABuilderCreator* GetCreator(const std::wstring& name) const;
    // Files the creator under a free name and takes it over: true. A taken name, or no creator,
    // changes nothing and gives false; the caller keeps the creator.
    bool AddCreator(const std::wstring& name, ABuilderCreator* creator);
    // Unfiles the name without destroying its creator, which the caller takes back; an absent
    // name is ignored.
    void RemoveCreator(const std::wstring& name);

private:
    std::map<std::wstring, ABuilderCreator*> m_Creators;
};

extern template class TSingleton<ABuilderFactory>;

} // namespace ZymCore
