// AMemFile: reads and writes over a byte vector.
#include <ZymCoreStr/AMemFile.h>

#include <algorithm>
#include <cstring>

namespace ZymCore
{

// Reads and writes share one position, and a write overwrites what lies there, growing the buffer
// only past its end.
void AMemFile::Write(const void* data, unsigned count)
{
    if (m_Position + count > m_Bytes.size())
        m_Bytes.resize(m_Position + count);
    if (count)
        std::memcpy(m_Bytes.data() + m_Position, data, count);
    m_Position += count;
}

unsigned AMemFile::Read(void* buffer, unsigned count)
{
    // At the end nothing is available, so the result is 0 and the position stays.
    const size_t available = m_Position < m_Bytes.size() ? m_Bytes.size() - m_Position : 0;
    const unsigned n = static_cast<unsigned>(std::min<size_t>(available, count));
    if (n)
        std::memcpy(buffer, m_Bytes.data() + m_Position, n);
    m_Position += n;
    return n;
}

} // namespace ZymCore
