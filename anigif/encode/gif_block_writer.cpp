/*
 * Appends GIF blocks to the caller's vector, one block per call, so the caller must call them in
 * stream order: header, tables, extensions, descriptor, data, trailer.
 */
#include "anigif/encode/gif_block_writer.h"

#include "anigif/decode/gif_format.h"

namespace anigif {

void GifBlockWriter::text(std::string_view chars)
{
    m_out->insert(m_out->end(), chars.begin(), chars.end());
}

void GifBlockWriter::header(unsigned width, unsigned height, std::uint8_t flags, std::string_view signature)
{
    text(signature);
    word(width);
    word(height);
    raw({flags, 0 /* background index */, 0 /* aspect ratio */});
}

void GifBlockWriter::colorTable(std::span<const std::int32_t> colours, std::size_t entries)
{
    // Colours past colours.size() go out as zero triples, padding the table to the declared count:
    // 4 colours into 256 entries gives 252 zero triples.
    for (std::size_t i = 0; i < entries; ++i) {
        const std::int32_t c = i < colours.size() ? colours[i] : 0;
        // Each colour is an int32 holding red, green and blue in its low three bytes; each cast
        // keeps the low byte after the shift.
        raw({static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    }
}

void GifBlockWriter::loops(unsigned count, std::string_view id)
{
    raw({gif::kExtensionIntroducer, gif::kApplicationLabel, static_cast<std::uint8_t>(id.size())});
    text(id);
    raw({3 /* sub-block size */, 1 /* loop sub-block identifier */});
    word(count);
    m_out->push_back(gif::kBlockTerminator);
}

void GifBlockWriter::graphicControl(unsigned disposal, unsigned delay, std::optional<std::uint8_t> transparent)
{
    // The disposal value is shifted into its field and joined with the transparency flag only when
    // an index is given.
    const auto packed =
        static_cast<std::uint8_t>(disposal << gif::kDisposalShift | (transparent ? gif::kTransparencyFlag : 0));
    raw({gif::kExtensionIntroducer, gif::kGraphicControlLabel, gif::kGraphicControlSize, packed});
    word(delay);
    // Without a transparent index, 0 fills its byte.
    raw({transparent.value_or(0), gif::kBlockTerminator});
}

void GifBlockWriter::comment(std::string_view chars)
{
    raw({gif::kExtensionIntroducer, gif::kCommentLabel, static_cast<std::uint8_t>(chars.size())});
    text(chars);
    m_out->push_back(gif::kBlockTerminator);
}

void GifBlockWriter::imageDescriptor(unsigned left, unsigned top, unsigned width, unsigned height, std::uint8_t flags)
{
    m_out->push_back(gif::kImageSeparator);
    word(left);
    word(top);
    word(width);
    word(height);
    m_out->push_back(flags);
}

} // namespace anigif
