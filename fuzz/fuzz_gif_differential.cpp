// Our parser and decoder against giflib: for a GIF that giflib reads whole
// (DGifSlurp), every frame's colour indices from our decoder equal giflib's.
// Where the two part by a decision of ours on malformed input
// (anigif/decode/MALFORMED_INPUT.md), the input or the frame is left out by
// that rule, named where it is applied; any other difference is a finding.

#include "anigif/decode/image_decoder.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/decode/stream_buffer.h"
#include "anigif/test_support/test_frames.h"
#include "fuzz/fuzz_bounds.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// What giflib's own walk over the blocks, without decoding, finds.
struct GiflibWalk {
    // It reads the stream to its trailer with every frame, and all of them
    // together, within the fuzzing budget. DGifSlurp allocates each frame's
    // pixels, and a descriptor of 65535 x 65535 in a few bytes would ask it
    // for 4 GiB.
    bool readsWithinBudget = false;
    bool graphicControlNotFour = false; // a graphic control's first block is not 4 bytes
    bool emptyFirstBlock = false;       // an extension's first block is empty
};

GiflibWalk walkWithGiflib(std::span<const std::uint8_t> bytes)
{
    GiflibWalk walk;
    anigif::test::GiflibMemorySource source{bytes};
    int error = 0;
    GifFileType* file = anigif::test::openWithGiflib(source, &error);
    if (!file)
        return walk;
    std::int64_t pixels = 0;
    bool ok = true;
    for (bool trailer = false; ok && !trailer;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        GifByteType* block = nullptr;
        ok = DGifGetRecordType(file, &type) == GIF_OK;
        if (!ok)
            break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            int codeSize = 0;
            ok = DGifGetImageDesc(file) == GIF_OK;
            const std::int64_t frame = ok ? std::int64_t{file->Image.Width} * file->Image.Height : 0;
            pixels += frame;
            ok = ok && frame <= fuzzing::kFuzzPixels && pixels <= 4 * fuzzing::kFuzzPixels
                 && DGifGetCode(file, &codeSize, &block) == GIF_OK;
            while (ok && block)
                ok = DGifGetCodeNext(file, &block) == GIF_OK;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            ok = DGifGetExtension(file, &code, &block) == GIF_OK;
            walk.graphicControlNotFour |= ok && code == GRAPHICS_EXT_FUNC_CODE && (!block || block[0] != 4);
            walk.emptyFirstBlock |= ok && !block;
            // As DGifSlurp reads on: once more even after an empty first block.
            do
                ok = ok && DGifGetExtensionNext(file, &block) == GIF_OK;
            while (ok && block);
        } else
            trailer = type == TERMINATE_RECORD_TYPE; // giflib refuses any other record
    }
    DGifCloseFile(file, &error);
    walk.readsWithinBudget = ok;
    return walk;
}

// GIF87a or GIF89a, letter case aside; giflib looks at "GIF" only.
bool hasGifVersion(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 6)
        return false;
    std::string signature(bytes.begin(), bytes.begin() + 6);
    for (char& c : signature)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return signature == "gif87a" || signature == "gif89a";
}

// The rows of an image in the order its data fills them: the four passes of
// an interlaced image, or top to bottom.
std::vector<std::int32_t> rowsInDataOrder(std::int32_t height, bool interlaced)
{
    std::vector<std::int32_t> rows;
    const std::int32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (std::int32_t y = interlaced ? starts[pass] : 0; y < height; y += interlaced ? steps[pass] : 1)
            rows.push_back(y);
    }
    return rows;
}

// The indices of a width x height image in the order its data gives them.
std::vector<std::uint8_t> inDataOrder(const std::vector<std::uint8_t>& indices, std::int32_t width,
                                      const std::vector<std::int32_t>& rows)
{
    std::vector<std::uint8_t> out;
    out.reserve(indices.size());
    for (const std::int32_t y : rows) {
        const auto row = indices.begin() + static_cast<std::ptrdiff_t>(y) * width;
        out.insert(out.end(), row, row + width);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const GiflibWalk walk = walkWithGiflib(bytes);
    if (!walk.readsWithinBudget)
        return 0;
    // Rule "a graphic control's block size other than 4": not read, where
    // giflib takes it as the size; the two find different blocks after it.
    if (walk.graphicControlNotFour)
        return 0;
    // An extension whose first block is empty ends there for us; giflib reads
    // one block more, which swallows what follows (a quirk of giflib's, not a
    // decision of ours). For an application extension it is also our rule
    // "an application extension with a block size of 0": the end of the stream.
    if (walk.emptyFirstBlock)
        return 0;
    // Empty also when DGifSlurp refuses the image data.
    const std::vector<anigif::test::FrameIndices> theirs = anigif::test::framesByGiflib(bytes);
    if (theirs.empty())
        return 0;

    anigif::StreamBuffer stream;
    anigif::ParsedGif gif;
    anigif::ParseFailure why = anigif::ParseFailure::None;
    if (!stream.assign(bytes))
        __builtin_trap();
    if (anigif::ParseGif(stream, gif, why) == 0) {
        // Rule "an image with neither a local nor a global colour table": the
        // whole load fails, where giflib reads the image without colours.
        if (why == anigif::ParseFailure::NoColorTable)
            return 0;
        // Rule "signature other than GIF87a/GIF89a": not a GIF.
        if (why == anigif::ParseFailure::NotAGif && !hasGifVersion(bytes))
            return 0;
        __builtin_trap();
    }
    // Rule "frames past 32,764": never read.
    const std::size_t compared = std::min(theirs.size(), static_cast<std::size_t>(anigif::kMaxFrames));
    if (static_cast<std::size_t>(gif.frameCount()) != compared)
        __builtin_trap();

    std::vector<std::uint8_t> ours;
    for (std::size_t i = 0; i < compared; ++i) {
        const auto k = static_cast<std::int32_t>(i + 1);
        const anigif::FrameEntry& f = gif.frame(k);
        const anigif::test::FrameIndices& their = theirs[i];
        if (f.width != their.width || f.height != their.height)
            __builtin_trap();
        ours.assign(their.indices.size(), 0);
        const anigif::DecodeStatus status =
            anigif::decodeImageBlock(anigif::frameImageBlock(stream, gif, k), {ours, 0, f.width, f.width, f.height});
        // Rule "LZW minimum code size outside 1..11": nothing decoded, where
        // giflib decodes a code size of 0.
        if (status == anigif::DecodeStatus::BadMinCodeSize)
            continue;
        if (status != anigif::DecodeStatus::BadLzwCode) {
            if (ours != their.indices)
                __builtin_trap();
            continue;
        }
        // Rule "a code beyond the next free entry, or KwKwK without a previous
        // code": decoding stops and what was decoded stays, where giflib makes
        // a string up from stale entries and goes on. What we decoded before
        // the stop, in the data's order up to the zeros after it, must be giflib's.
        constexpr std::size_t kInterlaceFlag = 0x40, kPackedField = 9;
        const auto block = anigif::frameImageBlock(stream, gif, k);
        const auto rows = rowsInDataOrder(f.height, (block[kPackedField] & kInterlaceFlag) != 0);
        const std::vector<std::uint8_t> ourData = inDataOrder(ours, f.width, rows);
        const std::vector<std::uint8_t> theirData = inDataOrder(their.indices, f.width, rows);
        std::size_t agreed = ourData.size();
        while (agreed > 0 && ourData[agreed - 1] == 0)
            --agreed;
        if (!std::equal(ourData.begin(), ourData.begin() + static_cast<std::ptrdiff_t>(agreed), theirData.begin()))
            __builtin_trap();
    }
    return 0;
}
