#pragma once
// The GIF89a block bytes and flag fields, one place for the reading side
// (decode) and the writing side (encode), and the disposal methods as named
// values. Constants only; nothing here owns memory.

#include <cstddef>
#include <cstdint>

namespace anigif::gif {

// Block introducers and extension labels.
inline constexpr std::uint8_t kExtensionIntroducer = 0x21;
inline constexpr std::uint8_t kImageSeparator = 0x2C;
inline constexpr std::uint8_t kTrailer = 0x3B;
inline constexpr std::uint8_t kGraphicControlLabel = 0xF9;
inline constexpr std::uint8_t kCommentLabel = 0xFE;
inline constexpr std::uint8_t kApplicationLabel = 0xFF;
inline constexpr std::uint8_t kBlockTerminator = 0x00;

inline constexpr std::size_t kSignatureBytes = 6; // "GIF87a" or "GIF89a"

// Packed fields of the logical screen descriptor and the image descriptor.
inline constexpr std::uint8_t kColorTableFlag = 0x80;      // a global (screen) or local (image) table follows
inline constexpr std::uint8_t kInterlaceFlag = 0x40;       // image descriptor only
inline constexpr std::uint8_t kColorTableSizeMask = 0x07;  // size code s: 2^(s+1) entries
inline constexpr std::uint8_t kColorResolutionMask = 0x70; // logical screen descriptor only

// Packed field of the graphic control extension.
inline constexpr std::uint8_t kTransparencyFlag = 0x01;
inline constexpr std::uint8_t kUserInputFlag = 0x02;
inline constexpr unsigned kDisposalShift = 2;
inline constexpr std::uint8_t kDisposalMask = 0x07;    // after the shift
inline constexpr std::uint8_t kGraphicControlSize = 4; // its block size byte

// The 3-bit disposal field of a graphic control extension's packed byte.
constexpr unsigned disposalField(std::uint8_t packed) noexcept
{
    return (packed >> kDisposalShift) & kDisposalMask;
}

} // namespace anigif::gif

namespace anigif {

// The disposal method of a frame once read: the reserved methods (4..7) are
// read as Unspecified, so only these four values reach the rest of the control.
enum class Disposal : std::uint8_t {
    Unspecified = 0,         // drawn over; nothing restored
    DoNotDispose = 1,        // left in place
    RestoreToBackground = 2, // its area goes back to the background
    RestoreToPrevious = 3,   // its area goes back to what lay below it
};

} // namespace anigif
