// ASwitchRes: points the resource lookups at one resource library for the length of a scope.
#pragma once

namespace ZymCore
{

// The constructor remembers the current resource library and makes the given one current; the
// destructor puts the remembered one back, so nested scopes restore in reverse order. A copy
// remembers the same library and switches nothing. A null handle makes every lookup come back
// empty. UI thread only.
class ASwitchRes
{
public:
    // A module handle of a loaded resource library (AuDllObject::GetHandle).
    typedef void* ResourceHandle;

    explicit ASwitchRes(ResourceHandle resources);
    ASwitchRes(const ASwitchRes& other) = default;
    ASwitchRes& operator=(const ASwitchRes&) = delete;
    virtual ~ASwitchRes();

    // The library the lookups read now; null outside every scope.
    static ResourceHandle GetCurrent();

private:
    ResourceHandle m_hPrevious;
};

} // namespace ZymCore
