// RegisterBuilderCreator: files a builder class in the builder factory while its library loads.
#pragma once

#include <ZymGeomData/ABuilderFactory.h>
#include <ZymGeomData/TBuilderCreator.h>

#include <memory>

namespace ZymCore
{

// Files a TBuilderCreator<T> under T's class-id string. A taken name keeps its first creator; the
// refused one is destroyed here.
template <class T> class RegisterBuilderCreator
{
public:
    RegisterBuilderCreator()
    {
        const std::wstring& name = T::GetClassId().GetName();
        std::unique_ptr<ABuilderCreator> creator(new TBuilderCreator<T>(name));
        if (TSingleton<ABuilderFactory>::Instance().AddCreator(name, creator.get()))
            creator.release();
    }
};

} // namespace ZymCore

#define ZYM_BUILDER_CONCAT_(a, b) a##b
#define ZYM_BUILDER_CONCAT(a, b) ZYM_BUILDER_CONCAT_(a, b)

// In the source of a builder class, beside its ZYM_OBJECT_IMPL (which files it in the class factory).
#define ZYM_BUILDER_REGISTER(Class)                                                                          \
    static const ::ZymCore::RegisterBuilderCreator<Class> ZYM_BUILDER_CONCAT(s_ZymBuilder, __LINE__);
