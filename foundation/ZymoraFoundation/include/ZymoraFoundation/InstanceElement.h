// InstanceElement: an instance that places a type element, with its placement, size and styles.
#pragma once

#include <ZymoraFoundation/AABox.h>
#include <ZymoraFoundation/APISubObject.h>
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/FaceStyle.h>
#include <ZymoraFoundation/LineStyle.h>
#include <ZymoraFoundation/ObjectIdSet.h>
#include <ZymoraFoundation/ParameterItemSet.h>
#include <ZymoraFoundation/Vector3.h>

#include <memory>

namespace ZymCore
{
class AInstanceElement;
}

namespace Zymora
{
namespace API
{

// The placement setters change the element's data only, recorded for undo; the shown node follows
// at a regeneration with the transform bit (8). Calls on an empty wrapper, or on one whose element
// is not an instance, post the nil-object message and give the neutral result.
class InstanceElement : public APISubObject<std::shared_ptr<ZymCore::AInstanceElement>, Element>
{
public:
    InstanceElement();
    explicit InstanceElement(const std::shared_ptr<ZymCore::AInstanceElement>& impl);
    InstanceElement(const std::shared_ptr<ZymCore::AInstanceElement>& impl, const RunLease& lease);
    InstanceElement(const InstanceElement& other);
    InstanceElement& operator=(const InstanceElement& other);
    ~InstanceElement() override;

    Element AsElement() const;
    // -1 without an instance.
    long GetTypeElementId() const;

    Vector3 GetPosition();
    void SetPosition(const Vector3& position);
    Vector3 GetScale();
    void SetScale(const Vector3& scale);
    // Degrees about X, Y and Z.
    Vector3 GetRotation();
    void SetRotation(const Vector3& rotation);
    // The extent of the placed geometry: the node's box size times the scale.
    Vector3 GetSize();
    // Sets the scale so that GetSize gives the size; an axis on which the node has no extent keeps
    // its scale.
    void SetSize(const Vector3& size);

    // The point mapped by the instance's placement and those of the instances that own it.
    Vector3 TransformPoint(const Vector3& point) const;
    // The instance's own regeneration (1 visibility, 2 rebuild from the type, 4 node style,
    // 8 transform); neither the regeneration graph nor an update event is involved.
    void Regenerate(unsigned int hints);
    // The world box of the shown node: it moves with the placement once the node has followed it.
    AABox GetBBox();

    // The styles of the instance's node, shared; empty when the slot holds none.
    FaceStyle GetFaceStyle();
    void SetFaceStyle(const FaceStyle& style);
    LineStyle GetLineStyle();
    void SetLineStyle(const LineStyle& style);

    ParameterItemSet GetParameters() const;
    // Add to ids, which is not emptied first, the instances this one is connected to or owns.
    void GetConnections(ObjectIdSet& ids) const;
    void GetSubInstances(ObjectIdSet& ids) const;
};

} // namespace API
} // namespace Zymora
