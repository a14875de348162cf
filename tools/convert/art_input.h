#pragma once
// Where the character-art commands get their picture: a named file, or
// standard input for "-", with the limits of the picture loader. Failures
// are printed on err with the picture's name and the reason.

#include "tools/convert/composed_gif.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdio>
#include <optional>

namespace vexmoro {

// How messages name the picture: the file's name, or "standard input".
QString inputName(const QByteArray& name);

// Writes text in the locale's encoding.
void printText(std::FILE* stream, const QString& text);

// The bytes of the picture, at most the loader's largest file.
std::optional<QByteArray> readInputBytes(const QByteArray& name, std::FILE* in, std::FILE* err);

// The picture decoded, as the plain export loads it.
std::optional<QImage> loadInputPicture(const QByteArray& name, std::FILE* in, std::FILE* err);

enum class GifInput { Loaded, NotAGif, Unreadable };

// The GIF named (or on standard input) loaded into gif for showing; a
// failure other than NotAGif is said on err. A named file goes straight to
// the control, so its bytes are held once.
GifInput loadGifInput(ComposedGif& gif, const QByteArray& name, const FrameShowing& showing, std::FILE* in,
                      std::FILE* err);

// Writes the output to standard output, or replaces the named file whole;
// false after a message on err.
bool writeOutput(const QByteArray& outputName, const std::string& content, std::FILE* out, std::FILE* err);

} // namespace vexmoro
