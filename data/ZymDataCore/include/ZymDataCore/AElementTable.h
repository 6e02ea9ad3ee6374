// AElementTable: the base of a document's tables, each the id set of one family of elements.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AObjectId.h>

#include <memory>
#include <set>
#include <string>

namespace ZymCore
{

class ADocument;
class AElement;

// A concrete table decides membership with TestElement, a run-time type test that accepts
// subclasses. A new table has id -1, the name "NoName", no document and no member. The XML form is
// the element "AElementTable" holding m_ObjectId, m_Name and m_ElementIds, then the concrete
// table's own empty element.
class AElementTable : public AObject
{
    ZYM_OBJECT(AElementTable, AObject)

public:
    AElementTable();
    AElementTable(const AElementTable& other);
    AElementTable& operator=(const AElementTable& other);
    ~AElementTable() override;

    const AObjectId& GetId() const { return m_ObjectId; }
    void SetId(const AObjectId& id) { m_ObjectId = id; }
    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    ADocument* GetDocument() const { return m_pDocument; }
    void SetDocument(ADocument* document) { m_pDocument = document; }
    const std::set<AObjectId>& GetElementIds() const { return m_ElementIds; }

    // Inserts the element's id when the table accepts the element.
    void TryAdd(const std::shared_ptr<AElement>& element);
    // Erases the element's id when the table accepts the element: an element of another family
    // leaves the set alone even when its id is in it.
    void TryRemove(const std::shared_ptr<AElement>& element);
    void Clear() { m_ElementIds.clear(); }

protected:
    virtual bool TestElement(const std::shared_ptr<AElement>& element) const = 0;
    // Nothing to do in any table; the document never calls it.
    virtual void Regenerate();

private:
    AObjectId m_ObjectId;
    std::wstring m_Name;
    ADocument* m_pDocument;
    std::set<AObjectId> m_ElementIds;
};

} // namespace ZymCore
