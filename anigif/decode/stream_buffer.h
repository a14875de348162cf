#pragma once
// The raw GIF bytes a load works on, read by 1-based position. "Empty" (no
// bytes at all) is a state of its own: the loaders never leave zero bytes in
// it. The buffer owns its bytes.

#include "anigif/decode/zeroed_buffer.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace anigif {

// Largest stream accepted: every position and every length derived from one
// then stays far inside the signed 32-bit fields of the frame records.
inline constexpr std::size_t kMaxStreamBytes = std::size_t{1} << 30;

class StreamBuffer {
public:
    bool holdsBytes() const noexcept { return !m_bytes.empty(); }
    // The last position U (0 when empty).
    std::size_t size() const noexcept { return m_bytes.size(); }
    std::span<const std::uint8_t> bytes() const noexcept { return m_bytes.bytes(); }
    std::span<std::uint8_t> bytes() noexcept { return m_bytes.bytes(); }

    // Sizes the buffer to n zero bytes. Refused (false, buffer unchanged) for
    // 0, more than kMaxStreamBytes, or more than the system can give.
    bool resize(std::size_t n);
    // Takes a copy of the bytes; refused like resize.
    bool assign(std::span<const std::uint8_t> bytes);
    void release() noexcept;

private:
    ZeroedBuffer m_bytes;
};

} // namespace anigif
