/*
 * Maps the command line's words to the style enums: each lookup hands its own constant table of
 * word and value pairs to one shared template, which compares each word exactly, case included,
 * and gives nothing for a word not in its table.
 */
#include "charart/art_style.h"

#include <array>
#include <utility>

namespace charart {
namespace {

// A linear scan in which the first match wins; the tables hold two to four entries.
template <class E, std::size_t N>
std::optional<E> named(const std::array<std::pair<std::string_view, E>, N>& names, std::string_view name) noexcept
{
    for (const auto& [word, value] : names)
        if (word == name)
            return value;
    return std::nullopt;
}

} // namespace

std::optional<SymbolSet> symbolSetNamed(std::string_view name) noexcept
{
    // design is accepted here; refusing it is left to callers such as bench_symbol_art.
    static constexpr std::array<std::pair<std::string_view, SymbolSet>, 4> kNames{{{"design", SymbolSet::Design},
                                                                                   {"ascii", SymbolSet::Ascii},
                                                                                   {"blocks", SymbolSet::Blocks},
                                                                                   {"braille", SymbolSet::Braille}}};
    return named(kNames, name);
}

std::optional<Dither> ditherNamed(std::string_view name) noexcept
{
    static constexpr std::array<std::pair<std::string_view, Dither>, 3> kNames{
        {{"none", Dither::None}, {"ordered", Dither::Ordered}, {"diffusion", Dither::Diffusion}}};
    return named(kNames, name);
}

std::optional<Background> backgroundNamed(std::string_view name) noexcept
{
    static constexpr std::array<std::pair<std::string_view, Background>, 2> kNames{
        {{"light", Background::Light}, {"dark", Background::Dark}}};
    return named(kNames, name);
}

} // namespace charart
