// Element: one element of a document, a type or an instance.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/RunLease.h>

#include <memory>
#include <string>

namespace ZymCore
{
class AElement;
}

namespace Zymora
{
namespace API
{

class TypeElement;
class InstanceElement;

// Copies share the element. Calls on an empty wrapper post the nil-object message and give the
// neutral result (an id of -1). The name is handed out from this wrapper's buffer, valid until the
// next GetName on it. An element taken from a run's context, and every wrapper taken from it, answers
// like an empty one once that run has ended.
class Element : public APIObject<std::shared_ptr<ZymCore::AElement>>
{
public:
    Element();
    explicit Element(const std::shared_ptr<ZymCore::AElement>& impl);
    Element(const std::shared_ptr<ZymCore::AElement>& impl, const RunLease& lease);
    Element(const Element& other);
    Element& operator=(const Element& other);
    ~Element() override;

    int GetId();
    const char* GetName();
    // Records the old name for undo when it differs.
    void SetName(const char* name);
    // Empty, without a message, when the element is of another class.
    TypeElement AsTypeElement();
    InstanceElement AsInstanceElement();

    // The element while its run lasts and its document is open; none otherwise.
    std::shared_ptr<ZymCore::AElement> Live() const;
    const RunLease& GetLease() const { return m_Lease; }

protected:
    void SetLease(const RunLease& lease) { m_Lease = lease; }

private:
    RunLease m_Lease;
    std::string m_Buffer;
};

} // namespace API
} // namespace Zymora

#include <ZymoraFoundation/InstanceElement.h>
#include <ZymoraFoundation/TypeElement.h>
