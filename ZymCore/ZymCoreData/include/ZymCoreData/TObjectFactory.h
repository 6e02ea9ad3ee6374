// TObjectFactory: a registry of object creators by key.
#pragma once

#include <map>
#include <memory>
#include <utility>

namespace ZymCore
{

// C is a creator base (TObjectCreatorBase<X>); CreateObject gives what C::Create gives. The first
// creator filed under a key stays in force. Copies share the creators.
template <class K, class C> class TObjectFactory
{
public:
    typedef std::map<K, std::shared_ptr<C>> CreatorMap;
    typedef typename CreatorMap::const_iterator const_iterator;
    typedef decltype(std::declval<C&>().Create()) ObjectPointer;

    TObjectFactory() {}
    TObjectFactory(const TObjectFactory& other) : m_Creators(other.m_Creators) {}
    TObjectFactory& operator=(const TObjectFactory& other)
    {
        m_Creators = other.m_Creators;
        return *this;
    }
    virtual ~TObjectFactory() { m_Creators.clear(); }

    // False, keeping the creator already filed, when the key is taken.
    bool RegisterObject(const K& key, std::shared_ptr<C> creator)
    {
        return m_Creators.emplace(key, std::move(creator)).second;
    }

    bool UnRegisterObject(const K& key) { return m_Creators.erase(key) != 0; }

    // A new object owned by the caller; null when no creator is filed under the key.
    ObjectPointer CreateObject(const K& key) const
    {
        const const_iterator found = m_Creators.find(key);
        if (found == m_Creators.end() || !found->second)
            return nullptr;
        return found->second->Create();
    }

    void Clear() { m_Creators.clear(); }

    const_iterator begin() const { return m_Creators.begin(); }
    const_iterator end() const { return m_Creators.end(); }

protected:
    CreatorMap m_Creators;
};

} // namespace ZymCore
