#pragma once
// Test helpers that decode every frame of a GIF: with our parser and decoder
// (straight from the stream, or through each frame's single-image stream and
// PictureFromBytes) and with giflib, the oracle.

#include "anigif/decode/frame_stream.h"
#include "anigif/decode/gif_picture.h"
#include "anigif/decode/image_decoder.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/test_support/giflib_memory.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace anigif::test {

struct FrameIndices {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> indices; // top row first
    friend bool operator==(const FrameIndices&, const FrameIndices&) = default;
};

// The GIFs shared between projects, beside the source tree.
inline std::filesystem::path sharedGifData()
{
    return std::filesystem::path(VEXMORO_SOURCE_DIR) / ".." / "shared" / "testdata" / "gif";
}

// Frames wider or taller than this are left out, to keep hostile files quick.
inline constexpr std::size_t kTestPixelBudget = std::size_t{1} << 24;

// Every frame of the stream, each filled by decode(stream, gif, k, indices)
// from a buffer of initial values; nothing when the parse fails.
template <class Decode>
std::vector<FrameIndices> framesDecodedBy(std::span<const std::uint8_t> bytes, std::uint8_t initial, Decode decode)
{
    StreamBuffer stream;
    ParsedGif gif;
    std::vector<FrameIndices> frames;
    if (!stream.assign(bytes) || ParseGif(stream, gif) == 0)
        return frames;
    for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
        const FrameEntry& f = gif.frame(k);
        FrameIndices out{f.width, f.height, {}};
        const std::size_t pixels = static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
        if (pixels <= kTestPixelBudget) {
            out.indices.assign(pixels, initial);
            decode(stream, gif, k, out.indices);
        }
        frames.push_back(std::move(out));
    }
    return frames;
}

// Every frame decoded straight from the stream.
inline std::vector<FrameIndices> framesDirect(std::span<const std::uint8_t> bytes)
{
    return framesDecodedBy(
        bytes, 0xEE,
        [](const StreamBuffer& stream, const ParsedGif& gif, std::int32_t k, std::vector<std::uint8_t>& indices) {
            const FrameEntry& f = gif.frame(k);
            decodeImageBlock(frameImageBlock(stream, gif, k), {indices, 0, f.width, f.width, f.height});
        });
}

// Every frame through its wrapped stream; a frame without a picture is all 0.
inline std::vector<FrameIndices> framesThroughPictures(std::span<const std::uint8_t> bytes)
{
    WorkStream work;
    return framesDecodedBy(
        bytes, 0,
        [&work](const StreamBuffer& stream, const ParsedGif& gif, std::int32_t k, std::vector<std::uint8_t>& indices) {
            if (work.empty())
                work = PrepareWorkStream(stream, largestBlockLength(gif));
            const std::int32_t length = BuildFrameStream(work, stream, gif, k);
            if (const auto picture = PictureFromBytes(std::span(work).first(static_cast<std::size_t>(length))))
                indices.assign(picture->indices().begin(), picture->indices().end());
        });
}

// giflib's frames (DGifSlurp, rows in normal order); empty when it fails.
inline std::vector<FrameIndices> framesByGiflib(std::span<const std::uint8_t> bytes)
{
    GiflibMemorySource source{bytes};
    int error = 0;
    GifFileType* file = openWithGiflib(source, &error);
    std::vector<FrameIndices> frames;
    if (!file)
        return frames;
    if (DGifSlurp(file) == GIF_OK) {
        for (int i = 0; i < file->ImageCount; ++i) {
            const SavedImage& image = file->SavedImages[i];
            const std::size_t n =
                static_cast<std::size_t>(image.ImageDesc.Width) * static_cast<std::size_t>(image.ImageDesc.Height);
            frames.push_back({image.ImageDesc.Width, image.ImageDesc.Height,
                              std::vector<std::uint8_t>(image.RasterBits, image.RasterBits + n)});
        }
    }
    DGifCloseFile(file, &error);
    return frames;
}

} // namespace anigif::test
