#pragma once
// What the converter writes: text, or a picture of the art drawn with a font.

namespace vexmoro {

enum class ArtFormat { Text, Html, Ansi, Png, Svg };

// Formats that are bytes for a file, never for a terminal.
constexpr bool isBinary(ArtFormat format) noexcept
{
    return format == ArtFormat::Png;
}

} // namespace vexmoro
