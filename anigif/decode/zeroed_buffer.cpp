#include "anigif/decode/zeroed_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

namespace anigif {
namespace {

// The size of a transparent huge page on x86-64 and most arm64 kernels. A
// block of at least half of it is mapped on its own, aligned to it and
// rounded up to it, so every part of it can be a huge page: one fault then
// brings in what would take 256 to 512 of 4 KiB, for at most the block's
// size again in memory never used.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

constexpr std::size_t roundUp(std::size_t n, std::size_t to) noexcept
{
    return (n + to - 1) / to * to;
}

// A page of no access on each side of a mapped block: a row read or written
// past either end of a surface faults at once, as the sanitizer would
// report it on the heap.
constexpr std::size_t kGuard = 4096;

// Fresh zero pages aligned to kHugePage, length bytes (a multiple of it),
// between two guard pages; null when the system has no room.
std::uint8_t* mapAligned(std::size_t length) noexcept
{
    const std::size_t padded = length + kHugePage + 2 * kGuard;
    void* raw = ::mmap(nullptr, padded, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = roundUp(begin + kGuard, kHugePage);
    if (const std::size_t head = aligned - kGuard - begin; head > 0)
        ::munmap(raw, head);
    if (const std::size_t tail = begin + padded - (aligned + length + kGuard); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + length + kGuard), tail);
    auto* block = reinterpret_cast<std::uint8_t*>(aligned);
    if (::mprotect(block, length, PROT_READ | PROT_WRITE) != 0) {
        ::munmap(block - kGuard, length + 2 * kGuard);
        return nullptr;
    }
#ifdef MADV_HUGEPAGE
    // Refused where the kernel has no transparent huge pages: 4 KiB pages then.
    ::madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

} // namespace

ZeroedBuffer::ZeroedBuffer(std::size_t n) noexcept
{
    // Past this even the rounding up would wrap; no system has the room.
    if (n == 0 || n > SIZE_MAX / 2)
        return;
    if (n >= kHugePage / 2) {
        const std::size_t length = roundUp(n, kHugePage);
        m_data = mapAligned(length);
        if (!m_data)
            return;
        m_mapped = length;
        // The rounding up is no one's: the sanitizer reports any access to it.
        ASAN_POISON_MEMORY_REGION(m_data + n, length - n);
    } else {
        // calloc clears only memory the heap reuses; fresh memory is zero already.
        m_data = static_cast<std::uint8_t*>(std::calloc(n, 1));
    }
    m_size = m_data ? n : 0;
}

ZeroedBuffer::~ZeroedBuffer()
{
    release();
}

void ZeroedBuffer::release() noexcept
{
    if (m_mapped > 0) {
        ASAN_UNPOISON_MEMORY_REGION(m_data, m_mapped);
        ::munmap(m_data - kGuard, m_mapped + 2 * kGuard);
    } else
        std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

ZeroedBuffer::ZeroedBuffer(ZeroedBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, 0))
{
}

ZeroedBuffer& ZeroedBuffer::operator=(ZeroedBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

ZeroedBuffer::ZeroedBuffer(const ZeroedBuffer& other)
    : ZeroedBuffer(other.m_size)
{
    if (m_size != other.m_size)
        throw std::bad_alloc();
    if (m_size > 0)
        std::memcpy(m_data, other.m_data, m_size);
}

ZeroedBuffer& ZeroedBuffer::operator=(const ZeroedBuffer& other)
{
    if (this != &other)
        *this = ZeroedBuffer(other);
    return *this;
}

} // namespace anigif
