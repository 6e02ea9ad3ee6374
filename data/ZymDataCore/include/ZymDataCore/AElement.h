// AElement: the base of everything a document holds, with its id, owner, name and parameter protocol.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AObjectId.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

class ADocument;
class AParameterItem;
class AParameterItemSet;
class ARelationContext;

// A new element has id -1, no document and an empty name. The document gives it an id and itself
// when it files the element; an element removed from its document keeps both, so that adding it back
// (undo, redo) keeps its id. Once that document is closed or destroyed the element has no document
// any more (whoever still holds it, a script for one): GetDocument gives null. Copies share the owning
// document. The XML form is the element "AElement" holding m_ObjectId and m_Name; the document pointer
// is not stored.
class AElement : public AObject
{
    ZYM_OBJECT(AElement, AObject)

public:
    // Ids of the base parameters: the name, and the group the base parameters are listed under.
    static const std::wstring Name;
    static const std::wstring Id;
    static const std::wstring FoundationGroup;

    AElement();
    AElement(const AElement& other);
    AElement& operator=(const AElement& other);
    ~AElement() override;

    // Adds the group item "FoundationGroup" (caption "Foundation") and the item "Name" to the set.
    // Items the set already holds under those ids are replaced, so the set shows this element; its
    // other items stay. An empty set pointer asserts "Parameter set is NULL!" and adds nothing.
    virtual void ListParameters(std::shared_ptr<AParameterItemSet>& set) const;
    // Takes the name from an item "Name" holding a string value: true, also when the name is
    // unchanged. Another id gives false. An item of the wrong form asserts and gives false, name kept.
    virtual bool SetParameter(const std::shared_ptr<AParameterItem>& item);
    // A new item "Name" holding the current name; any other id gives an empty pointer.
    virtual std::shared_ptr<AParameterItem> GetParameter(const std::wstring& id) const;
    // The regeneration hints a change of the item needs: 1 for "Name", else 0.
    virtual unsigned int GetRegenHint(const std::shared_ptr<AParameterItem>& item) const;
    virtual void Regenerate(unsigned int hints);
    // Reports the element's relations to other elements; the base reports none.
    virtual void GetRelations(ARelationContext& context) const;
    virtual void SetDocument(ADocument* document);
    // Rewrites stored ids of other elements through an old-to-new map; the base stores none.
    virtual void RemapElementId(const std::map<AObjectId, AObjectId>& idMap);

    const AObjectId& GetId() const { return m_ObjectId; }
    // Only the document assigns ids.
    void SetId(const AObjectId& id) { m_ObjectId = id; }
    // Null without document, and once the document has been closed or destroyed.
    ADocument* GetDocument() const { return m_DocumentAlive.expired() ? nullptr : m_pDocument; }
    // True when the element was filed in a document that has since been closed or destroyed.
    bool HasLostDocument() const { return m_pDocument != nullptr && m_DocumentAlive.expired(); }
    const std::wstring& GetName() const { return m_Name; }
    // A different name is recorded for undo before it is stored; an equal one changes nothing.
    void SetName(const std::wstring& name);

protected:
    // Called by every parameter change before the value changes: when the element belongs to a
    // document, records the current item of `id` (found through GetParameter) for undo with the
    // hints. A parameter GetParameter does not know asserts "Can't find parameter!"; the change
    // itself goes ahead.
    void PreModifyParameter(const std::wstring& id, unsigned int hints);

private:
    // The undo step of a parameter change: hands the old item to the document's undo manager.
    void UndoRecordModify(const std::shared_ptr<AParameterItem>& oldItem, unsigned int hints);

    AObjectId m_ObjectId;
    // Not owned: read only while m_DocumentAlive, the document's content lifetime, has not expired.
    ADocument* m_pDocument;
    std::weak_ptr<const void> m_DocumentAlive;
    std::wstring m_Name;
};

} // namespace ZymCore
