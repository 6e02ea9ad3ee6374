// ASceneSerializeCollector: the pointer collectors of one binary scene stream, one per family.
#pragma once

#include <ZymCoreService/AcAssert.h>
#include <ZymVizData/AScenePtrCollector.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ZymCore
{

class ASceneSerializeContext;
template <class P> class TScenePtrCollector;

// The templates write and read references to shared objects of a family T (a class with a static
// GetClassId() whose name the family's collector is filed under). Using them needs
// <ZymVizData/TScenePtrCollector.h>.
class ASceneSerializeCollector
{
public:
    ASceneSerializeCollector() : m_LastKey(0) {}

    // One new collector for every creator filed in the collector factory, in name order; the key
    // counter starts again.
    void Begin();
    // Drops every collector and the objects they keep.
    void End();

    // A key no other object of this stream has; keys start at 1.
    int32_t NextKey() { return ++m_LastKey; }

    // T's collector; null after asserting "Failed to find collector!" (none filed under T's name)
    // or "Failed to cast collector" (one of another family).
    template <class T> TScenePtrCollector<std::shared_ptr<T>>* GetCollector()
    {
        const auto found = m_Collectors.find(T::GetClassId().GetName());
        if (!AcAssert::Assert(found != m_Collectors.end(), "Failed to find collector!", __FILE__, __LINE__))
            return nullptr;
        auto* collector = dynamic_cast<TScenePtrCollector<std::shared_ptr<T>>*>(found->second.get());
        if (!AcAssert::Assert(collector != nullptr, "Failed to cast collector", __FILE__, __LINE__))
            return nullptr;
        return collector;
    }

    // Without a collector nothing is written, not even a key.
    template <class T> void WritePtr(ASceneSerializeContext& context, const std::shared_ptr<T>& pointer)
    {
        TScenePtrCollector<std::shared_ptr<T>>* collector = GetCollector<T>();
        if (!AcAssert::Assert(collector != nullptr, "Failed to cast collector", __FILE__, __LINE__))
            return;
        collector->Write(pointer, context);
    }

    // `out` changes only when a reference to an object was read; without a collector nothing is read.
    template <class T> void ReadBasePtr(ASceneSerializeContext& context, std::shared_ptr<T>& out)
    {
        TScenePtrCollector<std::shared_ptr<T>>* collector = GetCollector<T>();
        if (!AcAssert::Assert(collector != nullptr, "Failed to cast collector", __FILE__, __LINE__))
            return;
        std::shared_ptr<T> read;
        collector->Read(read, context);
        if (read)
            out = read;
    }

    // A reference of family T read as a D: `out` becomes the object when it is a D, else empty.
    template <class T, class D> void ReadPtr(ASceneSerializeContext& context, std::shared_ptr<D>& out)
    {
        std::shared_ptr<T> read;
        ReadBasePtr<T>(context, read);
        out = std::dynamic_pointer_cast<D>(read);
    }

private:
    std::map<std::wstring, std::shared_ptr<AScenePtrCollector>> m_Collectors;
    int32_t m_LastKey;
};

} // namespace ZymCore
