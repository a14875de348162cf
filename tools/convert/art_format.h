#pragma once
// What the converter writes: text, or a picture of the art drawn with a font.

namespace vexmoro {

enum class ArtFormat { Text, Html, Ansi, Png, Svg, Gif };

// Formats that are bytes for a file, never for a terminal.
constexpr bool isBinary(ArtFormat format) noexcept
{
    return format == ArtFormat::Png || format == ArtFormat::Gif;
}

// Formats that draw the art with a font.
constexpr bool drawnFormat(ArtFormat format) noexcept
{
    return format == ArtFormat::Png || format == ArtFormat::Svg || format == ArtFormat::Gif;
}

} // namespace vexmoro
