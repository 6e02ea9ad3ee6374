// AParameterItemSet: the parameters of one object, filed by id in id order.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AParameterItem.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

// The set never files a null item. Copying is deep: every item is copied and its value cloned. The
// set writes its map as the member m_ParamContainer of the element "AParameterItemSet"; reading
// merges: filed ids read themselves in place (the item and value objects stay), new ids get new
// items, and ids absent from the file stay.
class AParameterItemSet : public AObject
{
public:
    typedef std::map<std::wstring, std::shared_ptr<AParameterItem>> Container;
    typedef Container::iterator iterator;
    typedef Container::const_iterator const_iterator;

    AParameterItemSet();
    AParameterItemSet(const AParameterItemSet& other);
    AParameterItemSet& operator=(const AParameterItemSet& other);

    const AClassId& GetRuntimeClassId() const override;
    void Serialize(AIStreamXML& stream) override;
    void Serialize(AOStreamXML& stream) override;
    ~AParameterItemSet() override;

    static const AClassId& GetClassId();

    // Files the item (shared) under its id. A null item asserts "Can't add NULL parameter"; an id
    // already filed keeps its item. Both give false.
    bool AddParameter(const std::shared_ptr<AParameterItem>& item);
    // The item filed under the id; empty when there is none.
    std::shared_ptr<AParameterItem> FindParameter(const std::wstring& id) const;
    void RemoveParameter(const std::wstring& id);
    void RemoveAll();
    int GetSize() const { return static_cast<int>(m_ParamContainer.size()); }

    iterator begin() { return m_ParamContainer.begin(); }
    iterator end() { return m_ParamContainer.end(); }
    const_iterator begin() const { return m_ParamContainer.begin(); }
    const_iterator end() const { return m_ParamContainer.end(); }

private:
    void _internal_test_super() override {}

    template <class Stream> void SerializeMembers(Stream& stream);

    Container m_ParamContainer;
};

} // namespace ZymCore
