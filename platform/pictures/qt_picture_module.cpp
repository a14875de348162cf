// The module the converter loads (dlopen) for a picture in a format we have
// no reader of our own for: Qt's readers, without Qt in the converter itself
// for JPEG, PNG and GIF, where start-up time is most of its run.

#include "platform/pictures/qt_picture_reader.h"

extern "C" __attribute__((visibility("default"))) void vexmoroReadWithQt(const std::uint8_t* bytes, std::size_t size,
                                                                         core::PictureOpen* into)
{
    *into = platform::readWithQt(std::span(bytes, size));
}
