// TopoShape: one B-rep shape of the geometry kernel.
#pragma once

#include <ZymoraFoundation/AABox.h>
#include <ZymoraFoundation/APIObject.h>

#include <cstddef>
#include <memory>

namespace ZymCore
{
class ATopoShape;
}

namespace Zymora
{
namespace API
{

// Copies share the kernel shape. A failed construction gives a wrapper that IsNull: either empty
// or around a null kernel shape.
class TopoShape : public APIObject<std::shared_ptr<ZymCore::ATopoShape>>
{
public:
    TopoShape();
    explicit TopoShape(const std::shared_ptr<ZymCore::ATopoShape>& impl);
    TopoShape(const TopoShape& other);
    TopoShape& operator=(const TopoShape& other);
    ~TopoShape() override;

    // True for an empty wrapper (which posts the nil-object message) and, silently, for a null
    // kernel shape.
    bool IsNull() const;
    // The kernel's axis-aligned box of the shape.
    AABox GetBBox() const;

    // Bytes the kernel holds for the distinct shapes that wrappers and shape lists of the process
    // hold now (AKernelBudget::BytesOf), each counted once however many hold it, and the bytes of the
    // lists' entries.
    static std::size_t HeldBytes();
};

} // namespace API
} // namespace Zymora
