// ObjectIdSet: an ascending set of distinct element ids, walked through opaque cursors.
#pragma once

#include <set>

namespace Zymora
{
namespace API
{

// Hosts that cannot share the container type walk the set with begin, then while !isEnd: To, next,
// and finally free. Every cursor from begin is freed exactly once, and stays valid only while the
// set is not changed.
class ObjectIdSet
{
public:
    ObjectIdSet();
    ObjectIdSet(const ObjectIdSet& other);
    ObjectIdSet& operator=(const ObjectIdSet& other);
    ~ObjectIdSet();

    // An id already present is ignored.
    void Add(long id);
    int Size() const;

    // A new cursor at the smallest id, or at the end of an empty set.
    void* begin() const;
    bool isEnd(void* cursor) const;
    // The id at the cursor; only while isEnd is false.
    long To(void* cursor) const;
    void next(void* cursor) const;
    void free(void* cursor) const;

private:
    std::set<long> m_Impl;
};

} // namespace API
} // namespace Zymora
