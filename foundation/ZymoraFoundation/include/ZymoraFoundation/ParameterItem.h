// ParameterItem: one typed parameter of an element or a script context.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/ColorValue.h>
#include <ZymoraFoundation/RunLease.h>
#include <ZymoraFoundation/Vector3.h>

#include <memory>
#include <string>

namespace ZymCore
{
class AParameterItem;
}

namespace Zymora
{
namespace API
{

// Accessors accept only their own value types (strings also file paths, vectors also connect
// points) and convert nothing; another type posts "Value type is not compatible!" and gives the
// neutral result. Text results point into this wrapper's buffer, valid until the next text call on
// it. Values are changed in the item's own value object, so every holder of the item sees them. An
// item published by a run, or taken from a set a run published, answers like an empty item once that
// run has ended. The empty item a set's lookup gives for an id it does not hold answers IsNull, and
// any other call on it posts "the component has no parameter "<id>"".
class ParameterItem : public APIObject<std::shared_ptr<ZymCore::AParameterItem>>
{
public:
    ParameterItem();
    explicit ParameterItem(const std::shared_ptr<ZymCore::AParameterItem>& impl);
    ParameterItem(const std::shared_ptr<ZymCore::AParameterItem>& impl, const RunLease& lease);
    // The empty item a lookup of `id` gives when the set holds no such parameter.
    static ParameterItem Missing(const std::string& id);
    ParameterItem(const ParameterItem& other);
    ParameterItem& operator=(const ParameterItem& other);
    ~ParameterItem() override;

    const char* GetId() const;
    const char* GetCaption() const;

    const char* AsString() const;
    bool SetString(const char* text);
    bool AsBoolean() const;
    bool SetBoolean(bool value);
    int AsInteger() const;
    bool SetInteger(int value);
    double AsDouble() const;
    bool SetDouble(double value);
    Vector3 AsVector3();
    bool SetVector3(const Vector3& value);
    ColorValue AsColorValue();

    // 1 string, 2 integer, 3 double, 4 boolean, 5 vector, 6 colour, 7 connect point, 0 any other.
    unsigned int GetValueType() const;

private:
    ZymCore::AParameterItem* Live() const;
    // Whether the item can be used; posts why not, naming the method or the missing parameter.
    bool Usable(const char* method) const;

    RunLease m_Lease;
    std::string m_MissingId;
    mutable std::string m_Buffer;
};

} // namespace API
} // namespace Zymora
