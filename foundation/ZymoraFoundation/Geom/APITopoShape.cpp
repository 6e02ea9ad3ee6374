// TopoShape: the null test and box of a kernel shape, and the list that collects shapes.
#include <ZymoraFoundation/TopoShape.h>
#include <ZymoraFoundation/TopoShapeList.h>

#include "Core/APICheck.h"

#include <ZymGeomCore/AKernelBudget.h>
#include <ZymGeomCore/ATopoShape.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace Zymora
{
namespace API
{

template class APIObject<std::shared_ptr<ZymCore::ATopoShape>>;

namespace
{
const char* const kSource = "..\\Geom\\APITopoShape";

// The shapes that wrappers and lists hold, with how many hold each and what it was counted at. A
// shape is alive while it is held, so its address names it.
struct Holding
{
    std::size_t holders = 0;
    std::size_t bytes = 0;
};
std::mutex theHoldingLock;
std::unordered_map<const ZymCore::ATopoShape*, Holding> theHoldings;
std::atomic<std::size_t> theHeldBytes{0};
// Entries of the shape lists of the process, and what one takes (a list node holding the shared
// pointer, with the allocator's header): a list repeating one shape costs its entries, not the shape.
std::atomic<std::size_t> theListEntries{0};
const std::size_t kBytesPerListEntry = 48;

void Hold(const std::shared_ptr<ZymCore::ATopoShape>& shape)
{
    if (!shape)
        return;
    std::lock_guard<std::mutex> lock(theHoldingLock);
    Holding& holding = theHoldings[shape.get()];
    if (holding.holders++ > 0)
        return;
    holding.bytes = ZymCore::AKernelBudget::BytesOf(*shape);
    theHeldBytes.fetch_add(holding.bytes, std::memory_order_relaxed);
}

void Release(const std::shared_ptr<ZymCore::ATopoShape>& shape)
{
    if (!shape)
        return;
    std::lock_guard<std::mutex> lock(theHoldingLock);
    const auto found = theHoldings.find(shape.get());
    if (found == theHoldings.end() || --found->second.holders > 0)
        return;
    theHeldBytes.fetch_sub(found->second.bytes, std::memory_order_relaxed);
    theHoldings.erase(found);
}
} // namespace

TopoShape::TopoShape() {}

TopoShape::TopoShape(const std::shared_ptr<ZymCore::ATopoShape>& impl) : APIObject(impl)
{
    Hold(m_pImpl);
}

TopoShape::TopoShape(const TopoShape& other) : APIObject(other)
{
    Hold(m_pImpl);
}

TopoShape& TopoShape::operator=(const TopoShape& other)
{
    const std::shared_ptr<ZymCore::ATopoShape> previous = m_pImpl;
    APIObject::operator=(other);
    Hold(m_pImpl);
    Release(previous);
    return *this;
}

TopoShape::~TopoShape()
{
    Release(m_pImpl);
}

std::size_t TopoShape::HeldBytes()
{
    return theHeldBytes.load(std::memory_order_relaxed) +
           theListEntries.load(std::memory_order_relaxed) * kBytesPerListEntry;
}

bool TopoShape::IsNull() const
{
    if (!API_HELD(m_pImpl, "TopoShape::IsNull"))
        return true;
    // The script looked at what an operation gave: a failure there is the script's to handle.
    ScriptCallSite::Tested(m_pImpl.get());
    return m_pImpl->IsNull();
}

AABox TopoShape::GetBBox() const
{
    if (!API_HELD(m_pImpl, "TopoShape::GetBBox"))
        return AABox();
    const AMath::AxisAlignedBox box = m_pImpl->GetBBox();
    return AABox(Detail::FromCore(box.getMinimum()), Detail::FromCore(box.getMaximum()));
}

TopoShapeList::TopoShapeList() {}

TopoShapeList::TopoShapeList(const TopoShapeList& other) : m_Impl(other.m_Impl)
{
    for (const auto& shape : m_Impl)
        Hold(shape);
    theListEntries.fetch_add(m_Impl.size(), std::memory_order_relaxed);
}

TopoShapeList& TopoShapeList::operator=(const TopoShapeList& other)
{
    const Container previous = m_Impl;
    m_Impl = other.m_Impl;
    for (const auto& shape : m_Impl)
        Hold(shape);
    theListEntries.fetch_add(m_Impl.size(), std::memory_order_relaxed);
    for (const auto& shape : previous)
        Release(shape);
    theListEntries.fetch_sub(previous.size(), std::memory_order_relaxed);
    return *this;
}

TopoShapeList::~TopoShapeList()
{
    for (const auto& shape : m_Impl)
        Release(shape);
    theListEntries.fetch_sub(m_Impl.size(), std::memory_order_relaxed);
}

void TopoShapeList::Add(const TopoShape& shape)
{
    // A null shape is left out with a line naming where it came from, as AddShape leaves one out.
    if (Detail::EmptyInput(shape, "TopoShapeList:Add", "the shape", kSource, __LINE__) ||
        Detail::NullShape(shape, "TopoShape::IsNull", kSource, __LINE__))
        return;
    m_Impl.push_back(shape.GetImpl());
    Hold(m_Impl.back());
    theListEntries.fetch_add(1, std::memory_order_relaxed);
}

int TopoShapeList::Size() const
{
    return static_cast<int>(m_Impl.size());
}

} // namespace API
} // namespace Zymora
