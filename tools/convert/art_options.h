#pragma once
// The command lines of the character-art options (no Qt): export with --columns,
// --invert, --format, --frame and the symbol options, and play. A word that is not an option, or
// a value out of range, gives a message that names the option.

#include "charart/art_style.h"
#include "tools/convert/art_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vexmoro {

// The picture named "-": standard input.
inline bool namesStandardInput(const std::string& name)
{
    return name == "-";
}

struct ExportArtOptions {
    std::string image;  // native bytes, or "-"
    std::string output; // empty: standard output
    std::optional<std::int32_t> columns;
    std::optional<std::int32_t> lines; // --height, or the H of --size
    bool invert = false;
    ArtFormat format = ArtFormat::Text;
    std::optional<std::int32_t> frame;
    charart::SymbolSet symbols = charart::SymbolSet::Design;
    charart::Dither dither = charart::Dither::None;
    std::optional<charart::Background> background; // empty: by where the art goes
    std::string font;                              // empty: DejaVu Sans Mono
    std::int32_t fontSize = 12;                    // pixels to the em
};

struct PlayOptions {
    std::string gif;
    std::optional<std::int32_t> columns;
    bool invert = false;
    bool colour = false;
    std::optional<std::int32_t> loops; // empty: the GIF's own count
    charart::SymbolSet symbols = charart::SymbolSet::Design;
    charart::Dither dither = charart::Dither::None;
    std::optional<charart::Background> background; // empty: dark for symbols, the design's page for design
    std::string font;                              // empty: DejaVu Sans Mono
};

// Largest font size: a cell of the art drawn as a picture stays a few hundred pixels.
inline constexpr std::int32_t kMaxFontSize = 256;

// Largest number of columns: a picture's largest side; of lines, half of it.
inline constexpr std::int32_t kMaxColumns = 32767;
inline constexpr std::int32_t kMaxLines = kMaxColumns / 2;

struct UsageError {
    std::string message; // one line, without the program's name
};

// args: the words after "export" / "play".
std::variant<ExportArtOptions, UsageError> parseExportArt(const std::vector<std::string>& args);
std::variant<PlayOptions, UsageError> parsePlay(const std::vector<std::string>& args);

} // namespace vexmoro
