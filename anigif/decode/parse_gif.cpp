/*
 * Walks a GIF stream block by block with one GifReader and records each image without decoding its
 * LZW data: its byte span, its colour table and its extent. A graphic control extension fills a
 * pending FrameEntry, and the next image descriptor completes it. Extensions change state only
 * through pending and gif.metrics. pending is reset after each image, so a frame never inherits an
 * earlier frame's control block. A ReaderError from any read ends the walk and keeps the frames
 * already pushed; images past kMaxFrames are only counted.
 */
#include "anigif/decode/parse_gif.h"

#include "anigif/decode/gif_reader.h"

#include <algorithm>
#include <new>

namespace anigif {
namespace {

using namespace gif;

// The loop count is set only by an application block whose identifier matches NETSCAPE2.0 in any
// letter case and whose first sub-block is exactly 3 bytes; each such block overwrites the count,
// so the last one wins.
void readApplicationExtension(GifReader& reader, GifMetrics& metrics)
{
    const std::uint8_t size = reader.ReadByte();
    if (equalsIgnoringCase(reader.ReadBytes(size), "NETSCAPE2.0")) {
        if (reader.ReadByte() == 3) {
            reader.ReadByte(); // sub-block identifier, whatever its value
            metrics.loops = reader.ReadWord();
        } else {
            // A first sub-block of any other size is not read: stepping back onto its size byte
            // lets SkipSubBlocks skip it whole, so the loop count stays as it was.
            --reader.ReadPos;
        }
    }
    reader.SkipSubBlocks();
}

// Starts pending afresh, so a second control block before the same image replaces the first in
// full, transparency included; framesDone decides whether restore-to-previous has a frame to
// restore.
void readGraphicControl(GifReader& reader, FrameEntry& pending, std::int32_t framesDone)
{
    pending = FrameEntry{};
    // The two bytes already read are the introducer and the label, so offset is the introducer's
    // position; ParseGif replaces only an offset of 0 with the separator's.
    pending.offset = static_cast<std::int32_t>(reader.ReadPos - 2);
    // The size byte is skipped unread: the fields are taken at their fixed places even when it is
    // wrong.
    reader.ReadByte(); // block size
    const std::uint8_t flags = reader.ReadByte();
    const unsigned disposal = disposalField(flags);
    // Reserved methods mean "do nothing"; restoring to a previous frame that
    // does not exist does too.
    const bool meaningful = disposal <= static_cast<unsigned>(Disposal::RestoreToPrevious)
                            && !(disposal == static_cast<unsigned>(Disposal::RestoreToPrevious) && framesDone == 0);
    pending.disposal = meaningful ? static_cast<Disposal>(disposal) : Disposal::Unspecified;
    // The field counts hundredths of a second: 7 gives 70 ms and 65535 gives 655350.
    pending.delayMs = reader.ReadWord() * 10;
    pending.hasTransparency = (flags & kTransparencyFlag) != 0;
    // Without transparency the position jumps to offset + 7, the terminator, just where reading
    // the index byte would leave it, so SkipSubBlocks starts at the same place either way.
    if (pending.hasTransparency)
        pending.transIndex = reader.ReadByte();
    else
        reader.ReadPos = pending.offset + 7;
    reader.SkipSubBlocks();
}

// Steps over one image after its separator: descriptor, local table, data.
void skipImage(GifReader& reader)
{
    reader.ReadPos += 8; // left, top, width, height
    const std::uint8_t flags = reader.ReadByte();
    // The local table is skipped at three bytes per entry, with the entry count taken from the
    // same size field that ParseGif hands to ReadColorTable.
    if (flags & kColorTableFlag)
        reader.ReadPos += 3 * PowersOfTwo[(flags & kColorTableSizeMask) + 1];
    reader.ReadByte(); // LZW minimum code size
    reader.SkipSubBlocks();
}

// The images from the one whose separator was just read to the end of the
// stream, so that the cut at the frame limit can be reported. Touches no record.
std::int32_t countImagesFromHere(GifReader& reader) noexcept
{
    std::int32_t n = 0;
    try {
        // Starts as if the separator were just read and goes on while the next byte is a
        // separator, an extension introducer or a zero; any other byte, or a ReaderError from a
        // truncated stream, ends the count with the images found so far.
        for (std::uint8_t b = kImageSeparator; b == kImageSeparator || b == kExtensionIntroducer || b == 0;
             b = reader.ReadByte()) {
            if (b == kImageSeparator) {
                ++n;
                skipImage(reader);
            } else if (b == kExtensionIntroducer) {
                reader.ReadByte(); // label
                reader.SkipSubBlocks();
            }
        }
    } catch (const ReaderError&) {
    }
    return n;
}

} // namespace

std::int32_t ParseGif(const StreamBuffer& stream, ParsedGif& gif) noexcept
{
    ParseFailure ignored;
    return ParseGif(stream, gif, ignored);
}

std::int32_t ParseGif(const StreamBuffer& stream, ParsedGif& gif, ParseFailure& why) noexcept
{
    std::int32_t f = 0;
    // why is changed only on a missing colour table, on a failed allocation, or to None once a
    // frame is counted.
    why = ParseFailure::NotAGif;
    try {
        gif = ParsedGif{};
        // frameBlocks always keeps a slot past the last frame: it starts at 10 and grows by 5
        // whenever f reaches its size.
        gif.frameBlocks.resize(10);
        GifReader reader(stream.bytes());
        if (!isGifSignature(reader.ReadBytes(kSignatureBytes)))
            return 0;
        // Reads the screen's flag byte at its fixed place, then moves to where a global table
        // starts.
        reader.ReadPos = 11;
        const std::uint8_t screenFlags = reader.ReadByte();
        reader.ReadPos = 14;
        const bool hasGlobalTable = screenFlags & kColorTableFlag;
        if (hasGlobalTable)
            reader.ReadColorTable(gif.colorTables, 0, (screenFlags & kColorTableSizeMask) + 1);

        FrameEntry pending;
        for (;;) {
            const std::uint8_t b = reader.ReadByte();
            if (b == 0)
                continue;
            if (b == kExtensionIntroducer) {
                const std::uint8_t label = reader.ReadByte();
                if (label == kApplicationLabel)
                    readApplicationExtension(reader, gif.metrics);
                else if (label == kGraphicControlLabel)
                    readGraphicControl(reader, pending, f);
                else
                    reader.SkipSubBlocks();
                continue;
            }
            if (b != kImageSeparator)
                break; // the trailer, or anything else, ends the stream
            // Only here can f reach kMaxFrames; the images after the cut are counted into
            // framesDropped but add no frame, table or metric.
            if (f == kMaxFrames) {
                gif.framesDropped = countImagesFromHere(reader);
                break;
            }

            const auto start = static_cast<std::int32_t>(reader.ReadPos - 1);
            gif.frameBlocks[static_cast<std::size_t>(f)].start = start;
            // An offset of 0 means no control block came before this image, so the frame starts at
            // its own separator.
            if (pending.offset == 0)
                pending.offset = start;
            pending.left = reader.ReadWord();
            pending.top = reader.ReadWord();
            pending.width = reader.ReadWord();
            pending.height = reader.ReadWord();
            const std::uint8_t imageFlags = reader.ReadByte();
            if (imageFlags & kColorTableFlag) {
                // Table 0 always exists, so local tables number on from the count.
                pending.colorTable = gif.colorTables.tableCount();
                reader.ReadColorTable(gif.colorTables, pending.colorTable, (imageFlags & kColorTableSizeMask) + 1);
            } else if (!hasGlobalTable) {
                // Returning here skips the f > 0 check below, so why stays NoColorTable even when
                // earlier frames were already pushed.
                why = ParseFailure::NoColorTable;
                return 0; // an image without any colour table fails the whole load
            }
            reader.ReadByte(); // LZW minimum code size
            reader.SkipSubBlocks();

            // The span runs from the separator to the position SkipSubBlocks stops at.
            gif.frameBlocks[static_cast<std::size_t>(f)].length = static_cast<std::int32_t>(reader.ReadPos - start);
            gif.frames.push_back(pending);
            // f is counted only after push_back succeeds, so a failed allocation there leaves f
            // equal to the number of frames held.
            ++f;
            if (static_cast<std::size_t>(f) == gif.frameBlocks.size())
                gif.frameBlocks.resize(gif.frameBlocks.size() + 5);
            gif.metrics.extentWidth = std::max(gif.metrics.extentWidth, pending.left + pending.width);
            gif.metrics.extentHeight = std::max(gif.metrics.extentHeight, pending.top + pending.height);
            // Reset so the next image has no control block unless one comes before it.
            pending = FrameEntry{};
        }
    } catch (const ReaderError&) {
    } catch (const std::bad_alloc&) {
        // After a failed allocation, a nonzero f still turns why into None below.
        why = ParseFailure::OutOfMemory;
    }
    if (f > 0)
        why = ParseFailure::None;
    return f;
}

} // namespace anigif
