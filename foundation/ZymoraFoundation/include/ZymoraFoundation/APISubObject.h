// APISubObject: a wrapper that sees its element's core object as a more specific element class.
#pragma once

namespace Zymora
{
namespace API
{

// SubPtr is std::shared_ptr<Sub> of a core element class Sub; Base is Element, whose core pointer is
// the only member. GetSubImpl is empty when the wrapper is empty, its element is of another class,
// the element's document has been closed or destroyed or the run it was taken from has ended.
template <class SubPtr, class Base> class APISubObject : public Base
{
public:
    typedef SubPtr SubImplPtr;

    APISubObject() {}
    APISubObject(const APISubObject& other) = default;
    APISubObject& operator=(const APISubObject& other) = default;
    ~APISubObject() override {}

    SubPtr GetSubImpl() const;
    // Holds the object as the wrapper's element.
    void SetSubImpl(const SubPtr& impl);
};

} // namespace API
} // namespace Zymora
