// AInstanceElement: the abstract base of instance elements, each placing one type element in the scene.
#pragma once

#include <AMath/Matrix4.h>
#include <AMath/Vector3.h>
#include <ZymDataCore/AGenericElement.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

class AGroupSceneNode;
class AModelContext;
class ASceneNode;

// An instance holds a translation, a rotation (degrees about X, Y and Z), a scale and a visible flag,
// and owns the group scene node that shows its type: the node carries the instance transform and
// visible flag, its only child is what CreateNode built. The placement setters record the old value
// for undo and store the new one; the node follows at the next regeneration with the transform (8) or
// generic (1) hint. Copies share the group node. The instance element table accepts every subclass.
class AInstanceElement : public AGenericElement
{
    ZYM_OBJECT(AInstanceElement, AGenericElement)

public:
    // Parameter ids.
    static const std::wstring Translate;
    static const std::wstring Rotate;
    static const std::wstring Scale;
    static const std::wstring Size;
    static const std::wstring Visible;
    static const std::wstring TransformGroup;

    AInstanceElement();
    AInstanceElement(const AInstanceElement& other);
    AInstanceElement& operator=(const AInstanceElement& other);
    ~AInstanceElement() override;

    // The generic element's parameters, then the group "TransformGroup" with "Translate", "Scale",
    // "Size" and "Rotate", and "Visible" under the foundation group.
    void ListParameters(std::shared_ptr<AParameterItemSet>& set) const override;
    // "Translate", "Scale", "Size", "Rotate" and "Visible" go to their setters and give true; an item
    // of the wrong value type asserts and gives false. Other ids go to the generic element.
    bool SetParameter(const std::shared_ptr<AParameterItem>& item) override;
    std::shared_ptr<AParameterItem> GetParameter(const std::wstring& id) const override;
    // 8 for the placement parameters, 1 for "Visible", else the generic element's answer.
    unsigned int GetRegenHint(const std::shared_ptr<AParameterItem>& item) const override;
    // Handles the bits in the order 16 (nothing when already built), 2, 4, 8, 1.
    void Regenerate(unsigned int hints) override;
    // Kind 1 toward the type, then kind 2 toward each connected instance in connect-point name order.
    void GetRelations(ARelationContext& context) const override;
    // The connected ids follow the map; references to ids the map lacks are dropped. Never throws.
    // Subclasses map their type id with MapTypeId.
    void RemapElementId(const std::map<AObjectId, AObjectId>& idMap) override;
    // The type's connect points moved by this instance's transform, then the instance's own points;
    // an id already in the set is not added again. A type id that names no type element asserts
    // "Can't find TypeElement!" and adds nothing.
    void ListConnectPoints(std::shared_ptr<AParameterItemSet>& set) const override;

    // The id of the type element the instance places.
    virtual AObjectId GetTypeElementId() const = 0;
    // Builds the node that shows the type; an empty pointer when there is nothing to show.
    virtual std::shared_ptr<ASceneNode> CreateNode(AModelContext& context) = 0;

    const AMath::Vector3& GetTranslation() const { return m_Translate; }
    const AMath::Vector3& GetRotation() const { return m_Rotation; }
    const AMath::Vector3& GetScale() const { return m_Scale; }
    bool IsVisible() const { return m_Visible; }

    // A vector that differs from the stored one is recorded for undo (hint 8), then stored; an equal
    // one changes nothing. A vector with an infinite or NaN component asserts "Invalid vector!" and
    // changes nothing, so that it never reaches the document file.
    void SetTranslation(const AMath::Vector3& translation);
    void SetRotation(const AMath::Vector3& rotation);
    void SetScale(const AMath::Vector3& scale);
    // Adds delta to the translation, as SetTranslation does.
    void SetRelativeTranslation(const AMath::Vector3& delta);
    // A different flag is recorded for undo (hint 1), then stored.
    void SetVisible(bool visible);

    // The scale times the size of the group node's box: the placed geometry's size.
    AMath::Vector3 GetSize() const;
    // Sets the scale so that GetSize gives size. An axis on which the box has no finite, non-zero
    // extent, or whose quotient is not finite, keeps its scale.
    void SetSize(const AMath::Vector3& size);

    // T * R * S: the translation, the rotation from the Euler angles in X, Y, Z order, the scale.
    AMath::Matrix4 GetTransform() const;
    // The owning instance's world transform times the local one; the local one for an instance that
    // no other instance owns.
    AMath::Matrix4 GetWorldTransform() const;

    // The group node, its id set to this element's id. The context is not read.
    const std::shared_ptr<AGroupSceneNode>& GetSceneNode(AModelContext& context);

    // Connects the named connect point to another instance (inserts or replaces); not recorded for
    // undo, no event.
    void AddConnectReference(const std::wstring& name, const AObjectId& id);
    const std::map<std::wstring, AObjectId>& GetConnectReferences() const { return m_ConnectRefs; }

protected:
    // Gives the styles of the type to the built node; the base does nothing.
    virtual void OnApplyNodeStyle();
    // Moves the type's connect-point parameters onto the connected instances' points ("A" takes the
    // point "A"; "A#B" takes the point "A" into the parameter "A#B"), then regenerates the type with
    // the geometry hint once. A type id that names no type element asserts "Can't find Type!". A
    // connected instance of the same type gives only its own points: its others are the type's own,
    // and taking them would move the type's points at every regeneration.
    virtual void OnUpdateConnectPoints();
    // The id the map gives a type id; InvalidObjectId when the map lacks it.
    static AObjectId MapTypeId(const std::map<AObjectId, AObjectId>& idMap, AObjectId id);

private:
    // Stores a finite, changed value of one placement vector, recorded under the parameter id.
    void SetPlacement(AMath::Vector3& member, const std::wstring& id, const AMath::Vector3& value);

    std::shared_ptr<AGroupSceneNode> m_SceneNode;
    AMath::Vector3 m_Translate;
    AMath::Vector3 m_Rotation;
    AMath::Vector3 m_Scale;
    bool m_Visible;
    std::map<std::wstring, AObjectId> m_ConnectRefs;
};

} // namespace ZymCore
