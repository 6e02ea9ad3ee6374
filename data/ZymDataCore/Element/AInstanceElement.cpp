// AInstanceElement: placement, its parameters, regeneration of the group node, relations and connect points.
#include <ZymDataCore/AInstanceElement.h>

#include <AMath/Math.h>
#include <AMath/Matrix3.h>
#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/Serialize/ASerializationContainers.h>
#include <ZymCoreService/AcAssert.h>
#include <ZymDataCore/AAtomRelation.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AModelContext.h>
#include <ZymDataCore/ARegenHint.h>
#include <ZymDataCore/ARelationContext.h>
#include <ZymDataCore/ATypeElement.h>
#include <ZymVizData/AGroupSceneNode.h>

#include <cmath>
#include <unordered_set>
#include <vector>

namespace ZymCore
{

namespace
{

// Places an element in the scene by translation, rotation, scale and visibility, and keeps the
// group node that shows it. Setters record the old value and change only members; the node catches
// up when Regenerate runs with the hint bits GetRegenHint names for the parameter. Regenerate has
// a fixed order: points of connected elements are written into the type, CreateNode supplies the
// content, styles are applied, then transform and visibility are set on the group. Size is not
// stored but worked out from the scale and the node's bounding box.
typedef AGenericValueT<std::wstring, AdStringTrait> StringValue;
typedef AGenericValueT<bool, AdNumericTrait<bool, 2>> BoolValue;
typedef AGenericValueT<AMath::Vector3, AdMathZeroTrait<AMath::Vector3, 8>> Vector3Value;
typedef AGenericValueT<AMath::Vector3, AdConnectPointTrait> ConnectPointValue;

// One infinite or not-a-number component fails the whole vector; SetPlacement relies on this to
// keep such values out of the members.
bool IsFinite(const AMath::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

AdParamDef MakeDef(const std::wstring& groupId, const std::wstring& caption)
{
    AdParamDef def;
    def.SetGroupId(groupId);
    def.SetCaption(caption);
    def.SetVisible(true);
    return def;
}

// Files the item, replacing one the set holds under its id.
void PutParameter(AParameterItemSet& set, const std::shared_ptr<AParameterItem>& item)
{
    set.RemoveParameter(item->GetId());
    set.AddParameter(item);
}

// V has to be named at each call and cannot be deduced: Vector3Value and ConnectPointValue both
// wrap a Vector3 but are different kinds of value.
template <class V>
std::shared_ptr<AParameterItem> MakeItem(const std::wstring& id, const typename V::ValueType& value,
                                         const AdParamDef& def = AdParamDef())
{
    return std::make_shared<AParameterItem>(id, std::make_shared<V>(value), def);
}

// Whether the item holds a value of class V; asserts "Mismatch value type" when it does not.
template <class V> bool HoldsValue(const AParameterItem& item)
{
    // Callers go on to read the item with GetTypedValue<V>, so a missing value, a different type
    // id and a different class are all ruled out first.
    const std::shared_ptr<AValue> value = item.GetValue();
    return AcAssert::Assert(value && value->GetType() == V::TypeId && dynamic_cast<V*>(value.get()),
                            "Mismatch value type", __FILE__, __LINE__);
}

// Whether the node is root or lies below it. Scene nodes are shared (every instance of a type shows
// the type's one node), so each node is walked once: the paths through nested assemblies multiply
// with their depth. A work list, not recursion: a file may nest deeply.
bool ContainsNode(const std::shared_ptr<ASceneNode>& root, const ASceneNode* node)
{
    // Nodes are marked as seen when they are queued, not when they are visited, so the list never
    // holds one twice. The root is marked at once for the same reason.
    std::unordered_set<const ASceneNode*> seen{root.get()};
    std::vector<const ASceneNode*> pending{root.get()};
    while (!pending.empty())
    {
        const ASceneNode* current = pending.back();
        pending.pop_back();
        if (current == node)
            return true;
        const auto* group = dynamic_cast<const AGroupSceneNode*>(current);
        if (!group)
            continue;
        for (const std::shared_ptr<ASceneNode>& child : group->GetChildNodes())
            if (child && seen.insert(child.get()).second)
                pending.push_back(child.get());
    }
    return false;
}

} // namespace

const std::wstring AInstanceElement::Translate(L"Translate");
const std::wstring AInstanceElement::Rotate(L"Rotate");
const std::wstring AInstanceElement::Scale(L"Scale");
const std::wstring AInstanceElement::Size(L"Size");
const std::wstring AInstanceElement::Visible(L"Visible");
const std::wstring AInstanceElement::TransformGroup(L"TransformGroup");

// Abstract: not filed in the class factory.
ZYM_OBJECT_IDENTITY_IMPL(AInstanceElement, L"AInstanceElement")
ZYM_OBJECT_SERIALIZE_IMPL(AInstanceElement)

// The group node is not written: no stream of the system carries a scene part.
template <class ZymStream> void AInstanceElement::SerializeMembers(ZymStream& stream)
{
    // Size is not written, since it follows from the scale and the group node's bounding box.
    SerializeMember(stream, ZYM_XML_NAME(L"m_Translate"), &m_Translate);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Rotation"), &m_Rotation);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Scale"), &m_Scale);
    SerializeMap(stream, L"m_ConnectRefs", &m_ConnectRefs);
    SerializeMember(stream, ZYM_XML_NAME(L"m_Visible"), &m_Visible);
}

// The group node exists from the start and is used elsewhere without a null test. Regenerate
// exchanges its children, not the node, so a holder of the node sees later changes.
AInstanceElement::AInstanceElement()
    : m_SceneNode(std::make_shared<AGroupSceneNode>()), m_Translate(AMath::Vector3::ZERO),
      m_Rotation(AMath::Vector3::ZERO), m_Scale(AMath::Vector3::UNIT_SCALE), m_Visible(true)
{
}

// The group node is shared with the source, so regenerating either instance changes the one node
// both refer to.
AInstanceElement::AInstanceElement(const AInstanceElement& other)
    : AGenericElement(other), m_SceneNode(other.m_SceneNode), m_Translate(other.m_Translate),
      m_Rotation(other.m_Rotation), m_Scale(other.m_Scale), m_Visible(other.m_Visible),
      m_ConnectRefs(other.m_ConnectRefs)
{
}

AInstanceElement& AInstanceElement::operator=(const AInstanceElement& other)
{
    AGenericElement::operator=(other);
    m_SceneNode = other.m_SceneNode;
    m_Translate = other.m_Translate;
    m_Rotation = other.m_Rotation;
    m_Scale = other.m_Scale;
    m_Visible = other.m_Visible;
    m_ConnectRefs = other.m_ConnectRefs;
    return *this;
}

AInstanceElement::~AInstanceElement() {}

void AInstanceElement::ListParameters(std::shared_ptr<AParameterItemSet>& set) const
{
    AGenericElement::ListParameters(set);
    if (!set)
        return;
    AdParamDef groupDef = MakeDef(std::wstring(), L"Transform");
    groupDef.SetGroup(true);
    // PutParameter removes an item the base classes may have listed under the same id, so the
    // listing shows the placement value.
    PutParameter(*set, MakeItem<StringValue>(TransformGroup, std::wstring(), groupDef));
    PutParameter(*set, MakeItem<Vector3Value>(Translate, m_Translate, MakeDef(TransformGroup, L"Translate")));
    PutParameter(*set, MakeItem<Vector3Value>(Scale, m_Scale, MakeDef(TransformGroup, L"Scale")));
    PutParameter(*set, MakeItem<Vector3Value>(Size, GetSize(), MakeDef(TransformGroup, L"Size")));
    PutParameter(*set, MakeItem<Vector3Value>(Rotate, m_Rotation, MakeDef(TransformGroup, L"Rotation")));
    // Visible belongs to the group that AElement::ListParameters has already filed, not to the
    // transform group.
    PutParameter(*set, MakeItem<BoolValue>(Visible, m_Visible, MakeDef(FoundationGroup, L"Visible")));
}

bool AInstanceElement::SetParameter(const std::shared_ptr<AParameterItem>& item)
{
    // Null is passed on so that the base raises its assertion for it.
    if (!item)
        return AGenericElement::SetParameter(item);
    const std::wstring& id = item->GetId();
    // Choosing the setter first lets the four vector ids share one type check and one read of the
    // value.
    void (AInstanceElement::*setter)(const AMath::Vector3&) = nullptr;
    if (id == Translate)
        setter = &AInstanceElement::SetTranslation;
    else if (id == Scale)
        setter = &AInstanceElement::SetScale;
    else if (id == Size)
        setter = &AInstanceElement::SetSize;
    else if (id == Rotate)
        setter = &AInstanceElement::SetRotation;
    if (setter)
    {
        if (!HoldsValue<Vector3Value>(*item))
            return false;
        (this->*setter)(item->GetTypedValue<Vector3Value>());
        // True says that the id was known and the type matched. The setter may still have left the
        // member alone, as it does for an equal or a non-finite vector.
        return true;
    }
    if (id == Visible)
    {
        if (!HoldsValue<BoolValue>(*item))
            return false;
        SetVisible(item->GetTypedValue<BoolValue>());
        return true;
    }
    return AGenericElement::SetParameter(item);
}

std::shared_ptr<AParameterItem> AInstanceElement::GetParameter(const std::wstring& id) const
{
    if (std::shared_ptr<AParameterItem> item = AGenericElement::GetParameter(id))
        return item;
    if (id == Translate)
        return MakeItem<Vector3Value>(id, m_Translate);
    if (id == Scale)
        return MakeItem<Vector3Value>(id, m_Scale);
    // Computed at the time of the call, so the item reflects the node's bounding box as it is now.
    if (id == Size)
        return MakeItem<Vector3Value>(id, GetSize());
    if (id == Rotate)
        return MakeItem<Vector3Value>(id, m_Rotation);
    if (id == Visible)
        return MakeItem<BoolValue>(id, m_Visible);
    return std::shared_ptr<AParameterItem>();
}

unsigned int AInstanceElement::GetRegenHint(const std::shared_ptr<AParameterItem>& item) const
{
    if (item)
    {
        const std::wstring& id = item->GetId();
        // Size counts as a transform change because SetSize does nothing but change the scale.
        if (id == Translate || id == Scale || id == Rotate || id == Size)
            return ARegenHint::Transform;
        if (id == Visible)
            return ARegenHint::Generic;
    }
    return AGenericElement::GetRegenHint(item);
}

void AInstanceElement::Regenerate(unsigned int hints)
{
    // With the Unbuilt bit, an instance whose group already has a child skips the whole call,
    // whatever other bits are set.
    if ((hints & ARegenHint::Unbuilt) && m_SceneNode->GetChildCount() > 0)
        return;
    if (hints & ARegenHint::Geometry)
    {
        // Comes before CreateNode because it can change the type and regenerate it, and the node
        // should be made from the updated state.
        OnUpdateConnectPoints();
        AModelContext context;
        const std::shared_ptr<ASceneNode> node = CreateNode(context);
        // A node that holds this instance's own group (an assembly placed inside itself) would make
        // the scene a cycle.
        if (node && AcAssert::Assert(!ContainsNode(node, m_SceneNode.get()),
                                     "Scene node would contain itself!", __FILE__, __LINE__))
        {
            // The old children go only once a usable node is at hand; a null node, or one that
            // would close a cycle, leaves the previous content showing.
            m_SceneNode->ClearChildren();
            m_SceneNode->AddChildNode(node);
        }
    }
    if (hints & ARegenHint::Style)
        OnApplyNodeStyle();
    // Only the local placement goes to the node; the transforms of owners enter in
    // GetWorldTransform.
    if (hints & ARegenHint::Transform)
        m_SceneNode->SetTransform(GetTransform());
    if (hints & ARegenHint::Generic)
        m_SceneNode->SetVisible(m_Visible);
}

// Reports one InstanceOf relation to the type and one ConnectedTo relation for each named
// reference, so two names for the same element report it twice.
void AInstanceElement::GetRelations(ARelationContext& context) const
{
    context.AddRelationId(AAtomRelation::InstanceOf, this, GetTypeElementId());
    for (const auto& ref : m_ConnectRefs)
        context.AddRelationId(AAtomRelation::ConnectedTo, this, ref.second);
}

// Keeps a connect reference only if its target is in the map, so none is left with an id from
// before the mapping. With references a to 5 and b to 7 and a map that holds only 5 to 12, a then
// refers to 12 and b is gone.
void AInstanceElement::RemapElementId(const std::map<AObjectId, AObjectId>& idMap)
{
    std::map<std::wstring, AObjectId> remapped;
    for (const auto& ref : m_ConnectRefs)
    {
        const auto found = idMap.find(ref.second);
        if (found != idMap.end())
            remapped.emplace(ref.first, found->second);
    }
    m_ConnectRefs.swap(remapped);
}

// A single id member has no entry that could be dropped, so a miss becomes the invalid id, which
// the connect point methods here treat as having no type.
AObjectId AInstanceElement::MapTypeId(const std::map<AObjectId, AObjectId>& idMap, AObjectId id)
{
    const auto found = idMap.find(id);
    return found == idMap.end() ? AObjectId(AObjectId::InvalidObjectId) : found->second;
}

// Lists the type's points moved by this instance's placement, then the instance's own points as
// they are stored. Without a type only the own points are listed.
void AInstanceElement::ListConnectPoints(std::shared_ptr<AParameterItemSet>& set) const
{
    if (!set)
        return;
    const AObjectId typeId = GetTypeElementId();
    if (typeId != AObjectId::InvalidObjectId)
    {
        const ADocument* document = GetDocument();
        // Only a type element: an instance named as its own type (a forged file) would list itself
        // without end.
        const std::shared_ptr<ATypeElement> type =
            std::dynamic_pointer_cast<ATypeElement>(document ? document->FindElement(typeId) : nullptr);
        if (!AcAssert::Assert(type != nullptr, "Can't find TypeElement!", __FILE__, __LINE__))
            return;
        std::shared_ptr<AParameterItemSet> typePoints = std::make_shared<AParameterItemSet>();
        type->ListConnectPoints(typePoints);
        // With translation (10, 0, 0), no rotation and scale (2, 2, 2), a type point at (1, 0, 0)
        // is listed at (12, 0, 0).
        const AMath::Matrix4 transform = GetTransform();
        for (const auto& entry : *typePoints)
        {
            const std::shared_ptr<AParameterItem>& item = entry.second;
            if (!HoldsValue<ConnectPointValue>(*item))
                continue;
            // The item is the type's copy: moving it leaves the type's own point alone.
            item->SetTypedValue<ConnectPointValue>(transform * item->GetTypedValue<ConnectPointValue>());
            set->AddParameter(item);
        }
    }
    AGenericElement::ListConnectPoints(set);
}

// Carries points of connected elements over into the parameters of this instance's type and then
// regenerates the type. Each reference pairs a name with an element id: the id says where to read,
// the name says which point to read and which type parameter to write. The type's parameters are
// not private to this instance, so the result concerns its other instances as well.
void AInstanceElement::OnUpdateConnectPoints()
{
    const AObjectId typeId = GetTypeElementId();
    if (typeId == AObjectId::InvalidObjectId || m_ConnectRefs.empty())
        return;
    ADocument* document = GetDocument();
    // Only a type element, which regenerates without coming back here.
    const std::shared_ptr<ATypeElement> type =
        std::dynamic_pointer_cast<ATypeElement>(document ? document->FindElement(typeId) : nullptr);
    if (!AcAssert::Assert(type != nullptr, "Can't find Type!", __FILE__, __LINE__))
        return;

    // Names grouped by connected id, ids ascending, names of one id in name order.
    std::map<AObjectId, std::vector<std::wstring>> namesById;
    // Grouping means that each connected element is looked up, and its points listed, once,
    // however many names refer to it.
    for (const auto& ref : m_ConnectRefs)
        namesById[ref.second].push_back(ref.first);

    for (const auto& group : namesById)
    {
        // The document needs no null test here: without one, type would be null and the method
        // would have returned above.
        const std::shared_ptr<AGenericElement> connected =
            std::dynamic_pointer_cast<AGenericElement>(document->FindElement(group.first));
        if (!AcAssert::Assert(connected != nullptr, "Can't find connected Instance!", __FILE__, __LINE__))
            return;
        std::shared_ptr<AParameterItemSet> points = std::make_shared<AParameterItemSet>();
        // An instance of this same type lists the type's own points moved by its placement: written
        // back, they would move the type's points again at every regeneration, so every load and
        // save of the document would change it. Only such an instance's own points are taken.
        const auto sibling = std::dynamic_pointer_cast<AInstanceElement>(connected);
        const bool sameType = sibling && sibling->GetTypeElementId() == typeId;
        // The qualified call bypasses the AInstanceElement version, which would add the type's
        // moved points.
        if (sameType)
            sibling->AGenericElement::ListConnectPoints(points);
        else
            connected->ListConnectPoints(points);
        for (const std::wstring& name : group.second)
        {
            // A suffix after # lets several type parameters take their value from one point: P#1
            // and P#2 both read point P and write to P#1 and P#2. The last # counts, so A#B#1
            // reads A#B. A # in first place does not split the name, since nothing would be left
            // to look up.
            const std::wstring::size_type hash = name.rfind(L'#');
            const std::wstring pointName =
                hash != std::wstring::npos && hash > 0 ? name.substr(0, hash) : name;
            // A missing point is expected for an instance of the same type, as only its own points
            // were listed, so it is skipped without an assertion.
            if (sameType && !points->FindParameter(pointName))
                continue;
            if (hash != std::wstring::npos && hash > 0)
            {
                const std::shared_ptr<AParameterItem> point = points->FindParameter(pointName);
                if (!AcAssert::Assert(point && point->GetValue(), "Can't find parameter!", __FILE__,
                                      __LINE__))
                    continue;
                // The item comes from the type so that it carries the full name as its id; the
                // point itself is filed under the short name, which would not address this
                // parameter. Only the value is taken over.
                const std::shared_ptr<AParameterItem> target = type->GetParameter(name);
                if (!AcAssert::Assert(target && target->GetValue(), "Can't find parameter!", __FILE__,
                                      __LINE__))
                    continue;
                target->SetValue(*point->GetValue());
                type->SetParameter(target);
            }
            else
            {
                const std::shared_ptr<AParameterItem> point = points->FindParameter(name);
                if (!AcAssert::Assert(point != nullptr, "Can't find parameter!", __FILE__, __LINE__))
                    continue;
                // Without a suffix the id is the same on both sides, so the point's item can be
                // passed on as it is.
                type->SetParameter(point);
            }
        }
    }
    // Runs once after all the writes instead of once per point, and also when no value has
    // changed.
    type->Regenerate(ARegenHint::Geometry);
}

// Nothing is styled at this level; AGeometryInstanceElement has its own version for the node it
// builds.
void AInstanceElement::OnApplyNodeStyle() {}

// Common path of the three vector setters. The id and the member must belong together, because the
// undo record is taken by id while the new value is written through the reference.
void AInstanceElement::SetPlacement(AMath::Vector3& member, const std::wstring& id,
                                    const AMath::Vector3& value)
{
    // Has to come before the comparison: not-a-number equals nothing, so it would pass as a change
    // and be stored.
    if (!AcAssert::Assert(IsFinite(value), "Invalid vector!", __FILE__, __LINE__))
        return;
    if (value == member)
        return;
    // Reads the old value back through GetParameter, so it must run before the assignment.
    PreModifyParameter(id, ARegenHint::Transform);
    member = value;
}

void AInstanceElement::SetTranslation(const AMath::Vector3& translation)
{
    SetPlacement(m_Translate, Translate, translation);
}

void AInstanceElement::SetRotation(const AMath::Vector3& rotation)
{
    SetPlacement(m_Rotation, Rotate, rotation);
}

void AInstanceElement::SetScale(const AMath::Vector3& scale)
{
    SetPlacement(m_Scale, Scale, scale);
}

// Goes through SetTranslation, so the move is recorded like a direct one and a sum that overflows
// to infinity is refused.
void AInstanceElement::SetRelativeTranslation(const AMath::Vector3& delta)
{
    SetTranslation(m_Translate + delta);
}

void AInstanceElement::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    // The hint is Generic, the bit under which Regenerate passes the visibility to the node.
    PreModifyParameter(Visible, ARegenHint::Generic);
    m_Visible = visible;
}

// Multiplies axis by axis: scale (2, 1, 1) and a box of (3, 4, 5) give (6, 4, 5). The result
// follows the node's current content, so it can change after a regeneration without a setter being
// called.
AMath::Vector3 AInstanceElement::GetSize() const
{
    return m_Scale * m_SceneNode->GetBBox().getSize();
}

// Reverses GetSize by dividing the wanted size by the box extent on each axis and storing the
// result as the scale. With extent (2, 4, 0), size (6, 2, 5) and scale (1, 1, 1), the new scale is
// (3, 0.5, 1): the flat z axis keeps its old value.
void AInstanceElement::SetSize(const AMath::Vector3& size)
{
    const AMath::Vector3 extent = m_SceneNode->GetBBox().getSize();
    AMath::Vector3 scale = m_Scale;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A zero extent would divide by zero, and an infinite one would shrink the scale to 0, so
        // such an axis is left alone.
        if (!std::isfinite(extent[axis]) || extent[axis] == 0.0)
            continue;
        const double quotient = size[axis] / extent[axis];
        // Even a usable extent can give an infinite quotient if it is tiny or the size itself is
        // not finite.
        if (std::isfinite(quotient))
            scale[axis] = quotient;
    }
    // The change is recorded under the id Scale, as there is no stored size to restore.
    SetScale(scale);
}

AMath::Matrix4 AInstanceElement::GetTransform() const
{
    AMath::Matrix3 rotation;
    rotation.FromEulerAnglesXYZ(AMath::Radian(AMath::Math::DegreesToAngleUnits(m_Rotation.x)),
                                AMath::Radian(AMath::Math::DegreesToAngleUnits(m_Rotation.y)),
                                AMath::Radian(AMath::Math::DegreesToAngleUnits(m_Rotation.z)));
    // Applied from right to left: a point is scaled, then rotated, then moved, so neither scale
    // nor rotation affects the translation.
    return AMath::Matrix4::getTrans(m_Translate) * AMath::Matrix4(rotation) *
           AMath::Matrix4::getScale(m_Scale);
}

// Climbs the chain of owners by calling itself on the owner and applies each owner's transform
// after the local one. An instance at (1, 0, 0) inside an owner scaled by 2 and moved by (5, 0, 0)
// ends up at (7, 0, 0). Without a document or an owner the local transform is the result.
AMath::Matrix4 AInstanceElement::GetWorldTransform() const
{
    const AMath::Matrix4 local = GetTransform();
    const ADocument* document = GetDocument();
    if (!document)
        return local;
    const std::set<AObjectId>& owners =
        document->GetElementRelation(GetId()).GetDependency(AAtomRelation::Owns);
    if (owners.empty())
        return local;
    // Several owners would give several chains and no single answer, so the local transform is
    // returned.
    if (!AcAssert::Assert(owners.size() == 1, "Is it possible on instnace in multi-group?", __FILE__,
                          __LINE__))
        return local;
    const std::shared_ptr<AInstanceElement> owner =
        std::dynamic_pointer_cast<AInstanceElement>(document->FindElement(*owners.begin()));
    if (!AcAssert::Assert(owner != nullptr, "Found invalid group!", __FILE__, __LINE__))
        return local;
    return owner->GetWorldTransform() * local;
}

const std::shared_ptr<AGroupSceneNode>& AInstanceElement::GetSceneNode(AModelContext&)
{
    // The id is put on the node at each call, so a node made before the instance received its id
    // still carries the current one.
    m_SceneNode->SetId(GetId());
    return m_SceneNode;
}

// A name has one target, so a second call with the same name replaces the first. The type takes up
// the point when OnUpdateConnectPoints next runs, which is at a Geometry regeneration.
void AInstanceElement::AddConnectReference(const std::wstring& name, const AObjectId& id)
{
    m_ConnectRefs[name] = id;
}

} // namespace ZymCore
