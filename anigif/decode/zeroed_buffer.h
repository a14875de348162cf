#pragma once
// Bytes that start zeroed, for the large buffers of a load: the GIF bytes and
// the surfaces. A large block comes straight from the system as fresh pages,
// which read as zero until written, so no byte is written twice: a page is
// faulted in by the first write that reaches it (the decoder's, the read's),
// and pages nothing reaches cost nothing. Where the kernel offers them, such a
// block asks for huge pages, so a 16 MiB strip takes eight faults instead of
// four thousand. Such a block lies between two pages of no access, so a
// stray row faults at once. Small blocks come from the heap. The buffer owns
// its memory.

#include <anigif/anigif_export.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace anigif {

// Exported from libanigif for libanigif-qt6 alone, which paints the control's
// surfaces; no installed header declares it.
class ANIGIF_EXPORT ZeroedBuffer {
public:
    ZeroedBuffer() noexcept = default;
    // n zero bytes; empty when n is 0 or the system has no memory for them.
    explicit ZeroedBuffer(std::size_t n) noexcept;
    ~ZeroedBuffer();
    ZeroedBuffer(ZeroedBuffer&& other) noexcept;
    ZeroedBuffer& operator=(ZeroedBuffer&& other) noexcept;
    // A copy of the bytes; throws std::bad_alloc when the system has no room,
    // as a standard container's copy does.
    ZeroedBuffer(const ZeroedBuffer& other);
    ZeroedBuffer& operator=(const ZeroedBuffer& other);

    bool empty() const noexcept { return m_size == 0; }
    std::size_t size() const noexcept { return m_size; }
    std::uint8_t* data() noexcept { return m_data; }
    const std::uint8_t* data() const noexcept { return m_data; }
    std::span<std::uint8_t> bytes() noexcept { return {m_data, m_size}; }
    std::span<const std::uint8_t> bytes() const noexcept { return {m_data, m_size}; }

private:
    void release() noexcept;

    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0; // bytes mapped from the system; 0 for a heap block
};

} // namespace anigif
