// AParameterItemSet: the parameters of one object, filed by id in id order.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AParameterItem.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ZymCore
{

// The set never files a null item, and each item is filed under its own id. Copying is deep: every
// item is copied and its value cloned. The set writes its map as the member m_ParamContainer of the
// element "AParameterItemSet"; reading merges: filed ids read themselves in place (the item and
// value objects stay), new ids get new items, and ids absent from the file stay. An item read from
// a file is filed under the id it carries, whatever key it was filed under there; an item whose id
// an earlier item of the same file took, and a new item whose value class cannot be made, are
// skipped with a level-2 log event.
class AParameterItemSet : public AObject
{
    ZYM_OBJECT(AParameterItemSet, AObject)

public:
    typedef std::map<std::wstring, std::shared_ptr<AParameterItem>> Container;
    // Iteration reaches the items but cannot replace them: the set alone files its items.
    typedef Container::const_iterator iterator;
    typedef Container::const_iterator const_iterator;

    AParameterItemSet();
    AParameterItemSet(const AParameterItemSet& other);
    AParameterItemSet& operator=(const AParameterItemSet& other);

    ~AParameterItemSet() override;

    // Files the item (shared) under its id. A null item asserts "Can't add NULL parameter"; an id
    // already filed keeps its item. Both give false.
    bool AddParameter(const std::shared_ptr<AParameterItem>& item);
    // The item filed under the id; empty when there is none.
    std::shared_ptr<AParameterItem> FindParameter(const std::wstring& id) const;
    void RemoveParameter(const std::wstring& id);
    void RemoveAll();
    int GetSize() const { return static_cast<int>(m_ParamContainer.size()); }

    const_iterator begin() const { return m_ParamContainer.begin(); }
    const_iterator end() const { return m_ParamContainer.end(); }

    // Stores the content in the value of the item filed under id, through a temporary value of class
    // V: an equal content changes nothing. No such item asserts "Invalid Parameter Id!", an item
    // without a value "Value is NULL!", a value of another type "Different Parameter Type"; each
    // gives false and changes nothing.
    template <class V>
    static bool SetParameterValue(AParameterItemSet& set, const std::wstring& id,
                                  const typename V::ValueType& content)
    {
        const std::shared_ptr<AParameterItem> item = set.FindParameter(id);
        if (!AcAssert::Assert(item != nullptr, "Invalid Parameter Id!", __FILE__, __LINE__))
            return false;
        const std::shared_ptr<AValue> held = item->GetValue();
        if (!AcAssert::Assert(held != nullptr, "Value is NULL!", __FILE__, __LINE__))
            return false;
        const V value(content);
        if (held->IsEqual(value))
            return true;
        item->SetValue(value);
        return held->IsEqual(value);
    }

    // Files a new item under id holding a new value of class V with the content and a default
    // definition; the new item, or an empty pointer (nothing filed) when the id is taken.
    template <class V>
    static std::shared_ptr<AParameterItem> AddParameterValue(AParameterItemSet& set, const std::wstring& id,
                                                             const typename V::ValueType& content)
    {
        auto item = std::make_shared<AParameterItem>(id, std::make_shared<V>(content), AdParamDef());
        return set.AddParameter(item) ? item : std::shared_ptr<AParameterItem>();
    }

private:
    void SerializeItems(AOStreamXML& stream);
    void SerializeItems(AIStreamXML& stream);
    // Reads the item of the current Value element of a file's map, filed there under key. The ids
    // that earlier items of the same file took are those in taken, and, when the set was empty
    // before the file (fresh), those filed since: taken then only holds the ids of items refused.
    void ReadItem(AIStreamXML& stream, const std::wstring& key, bool fresh, std::set<std::wstring>& taken);

    Container m_ParamContainer;
};

} // namespace ZymCore
