#include "anigif/render/opaque_words.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace anigif {
namespace {

// Each pixel is read as the 4 bytes that start it, whose fourth the alpha
// replaces. The last one is read bytewise, as nothing may follow it.
void toWords(const std::uint8_t* bgr, std::uint32_t* out, int n) noexcept
{
    if (n <= 0)
        return;
    for (int i = 0; i + 1 < n; ++i) {
        std::uint32_t v;
        std::memcpy(&v, bgr + 3 * i, 4);
        out[i] = v | 0xFF000000;
    }
    const std::uint8_t* last = bgr + 3 * (n - 1);
    out[n - 1] = 0xFF000000 | std::uint32_t{last[2]} << 16 | std::uint32_t{last[1]} << 8 | last[0];
}

#if defined(__x86_64__)
// The same four pixels at a time: 16 bytes read, of which the shuffle
// spreads 12 into four words. A read may reach the next two pixels, so the
// last five go one by one.
[[gnu::target("ssse3")]] void toWordsSsse3(const std::uint8_t* bgr, std::uint32_t* out, int n) noexcept
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000));
    int i = 0;
    for (; i + 6 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_shuffle_epi8(v, spread), alpha));
    }
    toWords(bgr + 3 * i, out + i, n - i);
}
#endif

using Conversion = void (*)(const std::uint8_t*, std::uint32_t*, int) noexcept;

Conversion conversion() noexcept
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("ssse3"))
        return toWordsSsse3;
#endif
    return toWords;
}

} // namespace

void toOpaqueWords(const std::uint8_t* bgr, std::uint32_t* out, int n) noexcept
{
    static const Conversion convert = conversion();
    convert(bgr, out, n);
}

} // namespace anigif
