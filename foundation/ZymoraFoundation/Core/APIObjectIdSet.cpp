// ObjectIdSet: the id set and its cursor protocol.
#include <ZymoraFoundation/ObjectIdSet.h>

namespace Zymora
{
namespace API
{

namespace
{
typedef std::set<long>::const_iterator Cursor;

Cursor& At(void* cursor)
{
    return *static_cast<Cursor*>(cursor);
}
} // namespace

ObjectIdSet::ObjectIdSet() {}
ObjectIdSet::ObjectIdSet(const ObjectIdSet& other) = default;
ObjectIdSet& ObjectIdSet::operator=(const ObjectIdSet& other) = default;
ObjectIdSet::~ObjectIdSet() {}

void ObjectIdSet::Add(long id)
{
    m_Impl.insert(id);
}

int ObjectIdSet::Size() const
{
    return static_cast<int>(m_Impl.size());
}

void* ObjectIdSet::begin() const
{
    return new Cursor(m_Impl.begin());
}

// A null cursor reads as one at the end; reading or moving past the end gives 0 and stays there,
// so a script's misuse cannot read freed memory.
bool ObjectIdSet::isEnd(void* cursor) const
{
    return !cursor || At(cursor) == m_Impl.end();
}

long ObjectIdSet::To(void* cursor) const
{
    return isEnd(cursor) ? 0 : *At(cursor);
}

void ObjectIdSet::next(void* cursor) const
{
    if (!isEnd(cursor))
        ++At(cursor);
}

void ObjectIdSet::free(void* cursor) const
{
    delete static_cast<Cursor*>(cursor);
}

} // namespace API
} // namespace Zymora
