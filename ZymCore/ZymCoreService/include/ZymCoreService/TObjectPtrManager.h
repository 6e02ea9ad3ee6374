// TObjectPtrManager: a registry of shared objects filed by the name each had when added.
#pragma once

#include <map>
#include <string>

namespace ZymCore
{

// P is a shared pointer to a class with a GetName() giving a std::wstring. This header depends
// on the standard library only; it sits beside TSingleton so every library that keeps a registry
// of its own (scripts, B-rep file services, renderers) can instantiate it.
template <class P> class TObjectPtrManager
{
public:
    typedef std::map<std::wstring, P> ObjectMap;
    typedef typename ObjectMap::const_iterator const_iterator;

    TObjectPtrManager() {}
    TObjectPtrManager(const TObjectPtrManager& other) : m_Objects(other.m_Objects) {}
    TObjectPtrManager& operator=(const TObjectPtrManager& other)
    {
        m_Objects = other.m_Objects;
        return *this;
    }
    ~TObjectPtrManager() { m_Objects.clear(); }

    // Files the object under its current name. False, changing nothing, when the name is taken
    // or the pointer is empty.
    bool AddObject(const P& object)
    {
        if (!object)
            return false;
        return m_Objects.emplace(object->GetName(), object).second;
    }

    // The object filed under the name, or an empty pointer.
    P GetObject(const std::wstring& name) const
    {
        const typename ObjectMap::const_iterator found = m_Objects.find(name);
        return found == m_Objects.end() ? P() : found->second;
    }

    void RemoveObject(const std::wstring& name) { m_Objects.erase(name); }
    void Clear() { m_Objects.clear(); }

    const_iterator begin() const { return m_Objects.begin(); }
    const_iterator end() const { return m_Objects.end(); }
    int size() const { return static_cast<int>(m_Objects.size()); }

protected:
    ObjectMap m_Objects;
};

} // namespace ZymCore
