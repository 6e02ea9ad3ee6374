// SkpComPtr: the owning pointer of one reader-interface reference, and the abandon signal of a load.
#pragma once

#include <SketchUpReader/SkpInterfaces.h>

#include <string>

namespace ZymCore
{

// Holds one reference and releases it; every out interface of the reader goes straight into one,
// so that an abandoned import releases everything on its way out.
template <class T> class TSkpPtr
{
public:
    TSkpPtr() : m_P(nullptr) {}
    // Takes over the reference the pointer carries.
    explicit TSkpPtr(T* p) : m_P(p) {}
    TSkpPtr(const TSkpPtr& other) : m_P(other.m_P)
    {
        if (m_P)
            m_P->AddRef();
    }
    TSkpPtr& operator=(const TSkpPtr& other)
    {
        TSkpPtr copy(other);
        std::swap(m_P, copy.m_P);
        return *this;
    }
    ~TSkpPtr() { Reset(); }

    void Reset()
    {
        if (m_P)
            m_P->Release();
        m_P = nullptr;
    }
    // The address to hand to a call that writes one out reference; the old one is released first.
    T** Out()
    {
        Reset();
        return &m_P;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    T* Get() const { return m_P; }
    T* operator->() const { return m_P; }
    explicit operator bool() const { return m_P != nullptr; }

private:
    T* m_P;
};

// Thrown when a call the import cannot do without fails; caught where the load began. A non-empty
// message has been logged already.
struct ASkpAbandon
{
};

// A must-succeed call: abandons the import on a negative result.
inline void SkpCheck(int32_t result)
{
    if (SkpReader::Failed(result))
        throw ASkpAbandon();
}

// Abandons the import with a log line.
[[noreturn]] void SkpAbandon(const char* message);

} // namespace ZymCore
