#pragma once
// The picture the page holds and its art: a picture the browser decoded
// (RGBA rows, composed over white as the converter composes), or a GIF read
// by our own decoder, its first frame as the converter exports it and its
// playback by the ucAniGIF control on a memory host, on a clock the page
// moves. The art follows the converter's grid rule for --columns. Owns the
// picture and the GIF's bytes; a failed load keeps what was held before.

#include "charart/art_style.h"
#include "charart/glyph_shape.h"
#include "core/pictures/picture_rows.h"
#include "tools/convert/composed_gif.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexmoro::web {

enum class ArtColours { Off, On };

struct ArtChoice {
    std::int32_t columns = 100;
    charart::SymbolSet symbols = charart::SymbolSet::Design;
    charart::Shade shade = charart::Shade::Normal; // Inverted: light characters for dark places
    ArtColours colours = ArtColours::Off;
};

struct PageArt {
    std::int32_t columns = 0;
    std::int32_t lines = 0;
    std::string text;                // UTF-8, every line ending in LF
    std::vector<std::int32_t> ink;   // 0x00BBGGRR per cell with colours; otherwise empty
    std::vector<std::int32_t> paper; // per cell, for the symbols' colour pairs; otherwise empty
    std::string failure;             // why there is no art (a message for the page), else empty
};

class PagePicture {
public:
    // asciiShapes: the font's printable glyphs, for the ascii symbols.
    explicit PagePicture(std::span<const charart::GlyphShape> asciiShapes);
    ~PagePicture();

    // A message for the page when the bytes are not a GIF the converter and
    // the control both read; empty when the GIF is now the picture.
    std::string openGif(std::span<const std::uint8_t> bytes);

    // A browser's picture in two steps: room for width x height RGBA pixels
    // (a message instead when the picture is past the converter's limits),
    // filled by the caller, then taken as the picture.
    std::string reserveRgba(std::int32_t width, std::int32_t height);
    std::span<std::uint8_t> rgbaRoom() noexcept;
    void takeRgba();

    // Frames of the held GIF; 1 for any other picture, 0 for none.
    std::int32_t frameCount() const noexcept;
    // Playback from frame 1 at the size the art for columns is drawn at; the
    // art shows the first frame as exported until the clock first moves on.
    void restartPlayback(std::int32_t columns);
    // How long until the control shows the next frame; empty when it stopped.
    std::optional<std::uint32_t> untilNextFrame() const;
    void advance(std::uint32_t ms);

    PageArt art(const ArtChoice& choice) const;

private:
    std::span<const charart::GlyphShape> m_ascii;
    std::optional<core::Picture> m_still; // 0xAARRGGBB, opaque
    std::optional<core::Picture> m_pending;
    std::vector<std::uint8_t> m_gifBytes;
    std::unique_ptr<ComposedGif> m_gif; // only for a GIF of more than one frame
    std::int32_t m_gifFrames = 0;
    std::int32_t m_playbackColumns = 0;
    bool m_showingPlayback = false;
};

} // namespace vexmoro::web
