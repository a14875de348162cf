#pragma once
// What emscripten's older libc++ lacks of C++20 and the rooms the page builds
// from use; included before every source of the page.

#include <memory>
#include <version>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n)
{
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}
} // namespace std
#endif

#if !defined(__cpp_lib_ranges)
#include <algorithm>
#include <iterator>
namespace std::ranges {
struct FillRange {
    template <class R, class T> auto operator()(R&& range, const T& value) const
    {
        std::fill(std::begin(range), std::end(range), value);
        return std::end(range);
    }
};
inline constexpr FillRange fill{};
} // namespace std::ranges
#endif
