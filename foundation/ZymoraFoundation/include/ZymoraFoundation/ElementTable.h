// ElementTable: the ids of one table of a document, such as its instances or its types.
#pragma once

#include <ZymoraFoundation/APIObject.h>

#include <memory>

namespace ZymCore
{
class AElementTable;
}

namespace Zymora
{
namespace API
{

// Copies share the table. Calls on an empty wrapper post the nil-object message and give 0 or write
// nothing.
class ElementTable : public APIObject<std::shared_ptr<ZymCore::AElementTable>>
{
public:
    // The ids of a document's table of instance elements (-102) and of type elements (-103).
    static const long InstanceElementTableId;
    static const long TypeElementTableId;

    ElementTable();
    explicit ElementTable(const std::shared_ptr<ZymCore::AElementTable>& impl);
    ElementTable(const ElementTable& other);
    ElementTable& operator=(const ElementTable& other);
    ~ElementTable() override;

    int GetCount() const;
    // The ids in ascending order, at most `capacity` of them; nothing is written for a null array or
    // a capacity of 0 or less. Call GetCount first for the size.
    void GetElementIds(long* ids, int capacity) const;
};

} // namespace API
} // namespace Zymora
