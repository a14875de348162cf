#pragma once
// Re-encodes one frame of a loaded GIF as a single-image GIF89a stream: the
// frame's indices as they stand on the frame strip, its colour table as now
// held (after any palette change), its transparency. Reads the loaded GIF
// only; the picture it returns is the caller's.

#include "anigif/decode/gif_picture.h"
#include "anigif/render/frame_surfaces.h"

#include <cstdint>
#include <optional>

namespace anigif {

// The picture of frame k (1..FrameCount) decoded from the stream built for it,
// which it carries as its encoded bytes. No picture when k names no frame,
// the frame is empty or not on the strip, or memory runs out.
std::optional<GifPicture> ExportFrame(const LoadedGif& loaded, std::int32_t k) noexcept;

} // namespace anigif
