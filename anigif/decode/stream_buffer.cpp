#include "anigif/decode/stream_buffer.h"

#include <algorithm>

namespace anigif {

bool StreamBuffer::resize(std::size_t n)
{
    if (n == 0 || n > kMaxStreamBytes)
        return false;
    m_bytes.assign(n, 0);
    return true;
}

bool StreamBuffer::assign(std::span<const std::uint8_t> bytes)
{
    if (!resize(bytes.size()))
        return false;
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
    return true;
}

void StreamBuffer::release() noexcept
{
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

} // namespace anigif
