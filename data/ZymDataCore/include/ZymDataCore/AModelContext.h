// AModelContext: the context handed to entity and scene-node creation of elements.
#pragma once

#include <cstdint>

namespace ZymCore
{

// Two flags, both 1 when made. The 3D view puts its database view's aspect into the first one;
// creation passes the context on without reading the flags.
class AModelContext
{
public:
    AModelContext() : m_FirstFlag(1), m_SecondFlag(1) {}
    AModelContext(const AModelContext& other) = default;
    AModelContext& operator=(const AModelContext& other) = default;

    int32_t GetFirstFlag() const { return m_FirstFlag; }
    void SetFirstFlag(int32_t flag) { m_FirstFlag = flag; }
    int32_t GetSecondFlag() const { return m_SecondFlag; }
    void SetSecondFlag(int32_t flag) { m_SecondFlag = flag; }

private:
    int32_t m_FirstFlag;
    int32_t m_SecondFlag;
};

} // namespace ZymCore
