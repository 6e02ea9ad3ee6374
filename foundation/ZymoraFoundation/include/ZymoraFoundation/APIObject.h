// APIObject: the base of every API class that wraps one core object through a shared pointer.
#pragma once

#include <memory>

namespace Zymora
{
namespace API
{

// Ptr is std::shared_ptr<X> of the wrapped core class X. Copies share the core object; a default
// wrapper is empty. Operations of the derived classes test the pointer before they use it.
template <class Ptr> class APIObject
{
public:
    typedef Ptr ImplPtr;

    APIObject() {}
    explicit APIObject(const Ptr& impl) : m_pImpl(impl) {}
    APIObject(const APIObject& other) = default;
    APIObject& operator=(const APIObject& other) = default;
    virtual ~APIObject() {}

    // True when the wrapper holds no core object.
    bool IsNull() const { return !m_pImpl; }
    const Ptr& GetImpl() const { return m_pImpl; }
    // Holds the given object from now on; the previous one is released.
    void SetImpl(const Ptr& impl) { m_pImpl = impl; }

protected:
    Ptr m_pImpl;
};

} // namespace API
} // namespace Zymora
