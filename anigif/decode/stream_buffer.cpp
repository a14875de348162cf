/*
 * Sizes and fills the stream's bytes: resize builds a fresh zeroed block and moves it in only on
 * success, so a refusal keeps the old bytes.
 */
#include "anigif/decode/stream_buffer.h"

#include <algorithm>
#include <utility>

namespace anigif {

bool StreamBuffer::resize(std::size_t n)
{
    if (n == 0 || n > kMaxStreamBytes)
        return false;
    ZeroedBuffer bytes(n);
    if (bytes.empty())
        return false;
    m_bytes = std::move(bytes);
    return true;
}

bool StreamBuffer::assign(std::span<const std::uint8_t> bytes)
{
    if (!resize(bytes.size()))
        return false;
    // resize made exactly bytes.size() bytes, so the copy fits.
    std::copy(bytes.begin(), bytes.end(), m_bytes.data());
    return true;
}

void StreamBuffer::release() noexcept
{
    m_bytes = ZeroedBuffer();
}

} // namespace anigif
