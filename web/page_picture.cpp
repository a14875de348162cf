/*
 * Holds the page's one picture and turns it into character art. openGif, or reserveRgba then
 * rgbaRoom then takeRgba, replace the still picture, and a failed load returns a message before
 * anything held is changed. For a GIF of two or more frames, restartPlayback builds a ComposedGif
 * drawn at the art's size, and untilNextFrame and advance step it on the page's clock. art takes
 * the control's shown frame once the clock has moved, and otherwise the still. It wraps that
 * picture's rows in an ArtSource, sizes the grid with gridFor, and hands off to designArt or
 * symbolArt, which append text, line counts and colours to a PageArt.
 */
#include "web/page_picture.h"

#include "charart/cell_matcher.h"
#include "charart/cell_sampler.h"
#include "core/pictures/picture_decoder.h"
#include "core/pictures/picture_pixels.h"
#include "tools/convert/art_fit.h"
#include "tools/convert/art_lines.h"
#include "tools/convert/art_options.h"
#include "tools/gif_load_reason.h"

#include <algorithm>
#include <functional>

namespace vexmoro::web {
namespace {

// The next row of the picture the art reads, from the top, as 0x00BBGGRR.
using BgrRows = std::function<void(std::int32_t y, std::span<std::int32_t> row)>;

// A picture, its size for the grid's proportions (a GIF's extent), and the
// size it is drawn at (a GIF's frame drawn near the size shown).
struct ArtSource {
    // The size the grid's proportions come from; for a playback frame this is the GIF's extent,
    // not the frame's drawn size.
    ArtSize picture;
    // The width and height of what rows delivers; every row span passed to rows is this wide.
    ArtSize drawn;
    BgrRows rows;
};

std::string tooLarge(std::int64_t width, std::int64_t height)
{
    return "图片太大：" + std::to_string(width) + " × " + std::to_string(height)
           + " 像素，超过了每边 32767 像素、共 64 Mi 像素的上限";
}

std::string gifFailure(const anigif::LoadResult& result)
{
    // A result without a failure set counts as OutOfMemory, so it falls through to the memory
    // message after the switch.
    switch (result.failure.value_or(anigif::LoadFailure::OutOfMemory)) {
    case anigif::LoadFailure::NoBytes:
        return "文件是空的";
    case anigif::LoadFailure::NotAGif:
    case anigif::LoadFailure::NoColorTable:
        return "这不是一张至少有一个完整帧的 GIF";
    case anigif::LoadFailure::OverBudget:
        return "GIF 太大：" + gifLoadReason(result);
    case anigif::LoadFailure::OutOfMemory:
        break;
    }
    return "内存不足，GIF 没有载入";
}

// The converter's size for --columns: columns wide, proportionally high.
std::optional<ArtSize> gridFor(ArtSize picture, std::int32_t columns)
{
    // Only a column count is asked for, so the height follows the picture's proportions; the
    // result is empty when requestedSize gives nothing or the grid breaks the picture limits.
    const auto size = requestedSize(picture, {columns, std::nullopt}, std::nullopt);
    if (!size || !core::withinPictureLimits(size->first, size->second))
        return std::nullopt;
    return ArtSize{static_cast<std::int32_t>(size->first), static_cast<std::int32_t>(size->second)};
}

// The cell rule of cell_rule.h, as `vexmoro-convert export --columns` applies it.
void designArt(const ArtSource& source, ArtSize grid, const ArtChoice& choice, PageArt& art)
{
    const charart::CellColours colours =
        choice.colours == ArtColours::On ? charart::CellColours::Mean : charart::CellColours::None;
    ArtLineMaker lines(source.drawn, grid, choice.shade, colours, [&](const charart::ArtCells& line) {
        art.text.append(line.line(0));
        art.text += '\n';
        art.ink.insert(art.ink.end(), line.colours.begin(), line.colours.end());
        ++art.lines;
        return true;
    });
    // One row buffer, drawn.width wide, is reused; the rows are fed from the top down, and finish
    // is called after the last one.
    std::vector<std::int32_t> row(static_cast<std::size_t>(source.drawn.width));
    for (std::int32_t y = 0; y < source.drawn.height; ++y) {
        source.rows(y, row);
        lines.addRow(row);
    }
    lines.finish();
}

// Glyphs matched by shape. Inverted art is drawn as light ink on a dark page,
// which is what light characters for dark places means for shapes.
void symbolArt(const ArtSource& source, ArtSize grid, const ArtChoice& choice,
               std::span<const charart::GlyphShape> ascii, PageArt& art)
{
    charart::MatchStyle style;
    style.symbols = choice.symbols;
    style.background =
        choice.shade == charart::Shade::Inverted ? charart::Background::Dark : charart::Background::Light;
    style.colouring = choice.colours == ArtColours::On ? charart::Colouring::Pair : charart::Colouring::Monochrome;
    // Each text line covers two grid rows, rounded up: a grid 7 rows high gives (7 + 1) / 2 = 4
    // lines.
    const std::int32_t lines = (grid.height + 1) / 2;
    charart::CellSampler sampler(source.drawn.width, source.drawn.height, grid.width, lines, charart::PixelOrder::Bgr);
    charart::CellMatcher matcher(style, ascii, grid.width);
    std::int32_t next = 0;
    // Hands the sampler rows in order from the top and returns false once all drawn.height rows
    // are read; next persists between calls.
    const charart::RowReader read = [&](std::span<std::uint32_t> row) {
        if (next >= source.drawn.height)
            return false;
        // int32_t and uint32_t may alias each other.
        source.rows(next++, {reinterpret_cast<std::int32_t*>(row.data()), row.size()});
        return true;
    };
    charart::SampleLine samples;
    std::vector<charart::MatchedCell> cells(static_cast<std::size_t>(grid.width));
    // Stops after `lines` lines, or earlier if the sampler yields no more.
    for (std::int32_t line = 0; line < lines && sampler.nextLine(read, samples); ++line) {
        matcher.matchLine(samples, cells);
        for (const charart::MatchedCell& cell : cells) {
            charart::appendUtf8(art.text, cell.glyph);
            // Colours are pushed only for Pair colouring, so ink and paper stay empty in
            // monochrome, as PageArt promises.
            if (style.colouring == charart::Colouring::Pair) {
                art.ink.push_back(cell.foreground);
                art.paper.push_back(cell.background);
            }
        }
        art.text += '\n';
        ++art.lines;
    }
}

} // namespace

PagePicture::PagePicture(std::span<const charart::GlyphShape> asciiShapes)
    : m_ascii(asciiShapes)
{
}

PagePicture::~PagePicture() = default;

std::string PagePicture::openGif(std::span<const std::uint8_t> bytes)
{
    // The control must take the GIF (within its memory budget) for it to play,
    // and the picture loader for its first frame to be the converter's.
    auto gif = std::make_unique<ComposedGif>();
    // The showing returns the extent unchanged, so the GIF is loaded at its own size, only to
    // check that the control accepts it and to count frames; this object is then dropped.
    const anigif::LoadResult loaded = gif->load(bytes, {[](PictureSize extent) { return extent; }, 0});
    if (!loaded)
        return gifFailure(loaded);
    // The first frame is read from the same bytes, composed over white; members change only after
    // both reads succeed.
    std::variant<core::Picture, core::PictureFailure> still = core::readPicture(bytes, core::kWhiteBackground, nullptr);
    if (const auto* failure = std::get_if<core::PictureFailure>(&still)) {
        if (failure->error == core::PictureError::TooLarge)
            return "GIF 的画布太大，超过了每边 32767 像素、共 64 Mi 像素的上限";
        return "GIF 已损坏：" + failure->reason;
    }
    m_still = std::move(std::get<core::Picture>(still));
    m_gifBytes.assign(bytes.begin(), bytes.end());
    m_gifFrames = gif->frameCount();
    // Playback of any earlier picture is dropped, so the next restartPlayback builds it afresh.
    m_gif.reset();
    m_playbackColumns = 0;
    m_showingPlayback = false;
    return {};
}

std::string PagePicture::reserveRgba(std::int32_t width, std::int32_t height)
{
    // The earlier reservation goes first, so after a failed call rgbaRoom is empty.
    m_pending.reset();
    if (width < 1 || height < 1 || !core::withinPictureLimits(width, height))
        return tooLarge(width, height);
    m_pending = core::Picture::zeroed(width, height);
    return m_pending ? std::string() : "内存不足，图片没有载入";
}

std::span<std::uint8_t> PagePicture::rgbaRoom() noexcept
{
    // An empty span when nothing is reserved.
    return m_pending ? std::span<std::uint8_t>(m_pending->pixels.data(), m_pending->pixels.size())
                     : std::span<std::uint8_t>();
}

void PagePicture::takeRgba()
{
    // Without a reservation nothing changes and the held picture stays.
    if (!m_pending)
        return;
    for (std::int32_t y = 0; y < m_pending->height; ++y) {
        // Bytes R, G, B, A in memory become 0xAARRGGBB, then composed over
        // white just as the converter composes its own decoders' pixels.
        std::span<std::uint32_t> row = m_pending->row(y);
        for (std::uint32_t& pixel : row)
            pixel = (pixel & 0xFF00FF00u) | (pixel & 0xFFu) << 16 | (pixel >> 16 & 0xFFu);
        core::composeOver(row, core::kWhiteBackground);
    }
    // The filled picture replaces the still and all GIF state is cleared, so frameCount reports 1.
    m_still = std::move(m_pending);
    m_pending.reset();
    m_gifBytes.clear();
    m_gif.reset();
    m_gifFrames = 0;
    m_showingPlayback = false;
}

std::int32_t PagePicture::frameCount() const noexcept
{
    return m_gifFrames > 0 ? m_gifFrames : m_still ? 1 : 0;
}

void PagePicture::restartPlayback(std::int32_t columns)
{
    // Until advance is next called, art shows the still first frame.
    m_showingPlayback = false;
    // Single-frame GIFs and browser pictures get no control, so m_gif stays null and
    // untilNextFrame stays empty.
    if (m_gifFrames < 2)
        return;
    // The control is reloaded only when none exists or the column count has changed; otherwise the
    // existing one is just replayed.
    if (!m_gif || columns != m_playbackColumns) {
        // Drawn at the size the art is made at, as `export --frame` draws it.
        auto gif = std::make_unique<ComposedGif>();
        const FrameShowing showing{
            [columns](PictureSize extent) {
                const auto size = requestedSize({extent.width, extent.height}, {columns, std::nullopt}, std::nullopt);
                // Each side of the drawn frame is clamped to 1..kMaxColumns.
                return PictureSize{static_cast<std::int32_t>(std::clamp<std::int64_t>(size->first, 1, kMaxColumns)),
                                   static_cast<std::int32_t>(std::clamp<std::int64_t>(size->second, 1, kMaxColumns))};
            },
            0};
        // When the reload fails, the previous m_gif and m_playbackColumns are kept.
        if (!gif->load(m_gifBytes, showing))
            return;
        m_gif = std::move(gif);
        m_playbackColumns = columns;
    }
    m_gif->play(std::nullopt);
}

std::optional<std::uint32_t> PagePicture::untilNextFrame() const
{
    return m_gif ? m_gif->untilNextFrame() : std::nullopt;
}

void PagePicture::advance(std::uint32_t ms)
{
    if (!m_gif)
        return;
    m_gif->advance(ms);
    // From the first advance on, art draws the control's shown frame instead of the still.
    m_showingPlayback = true;
}

PageArt PagePicture::art(const ArtChoice& choice) const
{
    PageArt art;
    if (!m_still)
        return art;
    charart::RgbPicture frame;
    ArtSource source;
    // frame lives on this stack and is captured by reference; rows is only called before this
    // method returns.
    if (m_showingPlayback && m_gif) {
        frame = m_gif->shown();
        source.picture = {m_gif->extent().width, m_gif->extent().height};
        source.drawn = {frame.width, frame.height};
        source.rows = [&frame](std::int32_t y, std::span<std::int32_t> row) {
            std::copy_n(frame.row(y), row.size(), row.begin());
        };
    } else {
        source.picture = source.drawn = {m_still->width, m_still->height};
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(m_still->pixels.data());
        source.rows = [pixels](std::int32_t y, std::span<std::int32_t> row) {
            // The row stride is row.size(), which equals m_still->width because drawn is the
            // still's size.
            const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * row.size();
            std::transform(from, from + row.size(), row.begin(), core::blueGreenRed);
        };
    }
    const std::optional<ArtSize> grid = gridFor(source.picture, choice.columns);
    // Columns outside 1..kMaxColumns, or a grid past the limits, give a failure message and art
    // with zero columns and lines.
    if (choice.columns < 1 || choice.columns > kMaxColumns || !grid) {
        art.failure =
            "列数 " + std::to_string(choice.columns) + " 太大，图片会超过每边 32767 像素、共 64 Mi 像素的上限";
        return art;
    }
    art.columns = grid->width;
    // Design follows the cell rule; every other symbol set is matched by glyph shape.
    if (choice.symbols == charart::SymbolSet::Design)
        designArt(source, *grid, choice, art);
    else
        symbolArt(source, *grid, choice, m_ascii, art);
    return art;
}

} // namespace vexmoro::web
