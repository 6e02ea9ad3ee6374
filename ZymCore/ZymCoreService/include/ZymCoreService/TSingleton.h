// TSingleton: base of a class that exists once per process, made on first use.
#pragma once

namespace ZymCore
{

// T derives from TSingleton<T>. The instance lives in the library that instantiates Instance();
// a class whose instance must be shared by every library of the process declares
// `extern template class TSingleton<T>;` in its header and instantiates it once in its owning
// library, so every library and plug-in reaches the same object.
template <class T> class TSingleton
{
public:
    static T& Instance()
    {
        static T s_Instance;
        return s_Instance;
    }

protected:
    TSingleton() {}
    TSingleton& operator=(const TSingleton&) { return *this; }
};

} // namespace ZymCore
