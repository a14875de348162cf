#pragma once
// Where the character-art commands get their picture: a named file, or
// standard input for "-", with the limits of the picture loader. Failures
// are printed on err with the picture's name and the reason.

#include "platform/pictures/picture_rows.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>
#include <optional>
#include <span>

namespace vexmoro {

// How messages name the picture: the file's name, or "standard input".
QString inputName(const QByteArray& name);

// Writes text in the locale's encoding.
void printText(std::FILE* stream, const QString& text);

// The bytes of the picture, at most the loader's largest file.
std::optional<QByteArray> readInputBytes(const QByteArray& name, std::FILE* in, std::FILE* err);

// The decoder of the picture in bytes (which must outlive it), as the plain
// export opens it; empty after a message on err.
std::unique_ptr<platform::PictureRows> openInputPicture(const QByteArray& name, std::span<const std::uint8_t> bytes,
                                                        std::FILE* err);
// Says on err why the picture did not decode.
void printPictureFailure(std::FILE* err, const QByteArray& name, const platform::PictureFailure& failure);

} // namespace vexmoro
