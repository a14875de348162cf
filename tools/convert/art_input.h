#pragma once
// Where the character-art commands get their picture: a named file, or
// standard input for "-", with the limits of the picture loader. Failures
// are printed on err with the picture's name and the reason. No Qt.

#include "core/pictures/picture_rows.h"
#include "tools/convert/composed_gif.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexmoro {

// How messages name the picture: the file's name (printable), or "standard input".
std::string inputName(const std::string& name);

// The bytes of the picture, at most the loader's largest file.
std::optional<std::vector<std::uint8_t>> readInputBytes(const std::string& name, std::FILE* in, std::FILE* err);

// The decoder of the picture in bytes (which must outlive it), as the plain
// export opens it; empty after a message on err.
std::unique_ptr<core::PictureRows> openInputPicture(const std::string& name, std::span<const std::uint8_t> bytes,
                                                    std::FILE* err);
// Says on err why the picture did not load: "cannot read NAME: REASON (error N)".
void printPictureFailure(std::FILE* err, const std::string& name, const core::PictureFailure& failure);

enum class GifInput { Loaded, NotAGif, Unreadable };

// The GIF named (or on standard input) loaded into gif for showing; a
// failure other than NotAGif is said on err. A named file goes straight to
// the control, so its bytes are held once. On NotAGif the bytes read are
// left in otherPicture, when given, for the picture loader.
GifInput loadGifInput(ComposedGif& gif, const std::string& name, const FrameShowing& showing, std::FILE* in,
                      std::FILE* err, std::optional<std::vector<std::uint8_t>>* otherPicture = nullptr);

} // namespace vexmoro
