#include "platform/pictures/qt_picture_reader.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>

#include <cstring>

namespace platform {

using core::HeldPictureRows;
using core::kMaxPicturePixels;
using core::Picture;
using core::PictureError;
using core::PictureFailure;
using core::PictureOpen;
using core::tooLargeFailure;
using core::withinPictureLimits;
namespace {

// Qt refuses to decode a picture whose pixels would take more than this many
// MiB. The widest form its readers decode into takes 8 bytes a pixel (a
// 16-bit picture), so every picture within our own limits gets through.
constexpr int kQtAllocationLimitMiB = static_cast<int>(kMaxPicturePixels * 8 / (1024 * 1024));

// Qt's readers report through its log (a refused allocation, a damaged
// file). While a picture is read their lines are kept here; the program
// reads pictures on one thread only.
class LogCapture {
public:
    LogCapture()
        : m_previous(qInstallMessageHandler(keep))
    {
        lines().clear();
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QString text() const { return lines().join(QStringLiteral("; ")); }

private:
    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }
    static void keep(QtMsgType, const QMessageLogContext&, const QString& line) { lines() << line; }

    QtMessageHandler m_previous;
};

PictureFailure failure(PictureError error, const QString& reason)
{
    return {error, reason.toStdString()};
}

bool withinLimits(QSize size)
{
    return withinPictureLimits(size.width(), size.height());
}

} // namespace

PictureOpen readWithQt(std::span<const std::uint8_t> bytes)
{
    QImageReader::setAllocationLimit(kQtAllocationLimitMiB);
    const LogCapture log;
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return failure(PictureError::NotAPicture, QStringLiteral("not a picture format that can be read"));
    // The header's sizes are checked before anything is allocated for them.
    const QSize size = reader.size();
    if (size.isValid() && !withinLimits(size))
        return tooLargeFailure(size.width(), size.height());

    // A reader that stops early (a cut BMP, RLE runs that skip pixels)
    // leaves the pixels it did not write as they were: they start as zeros,
    // never as earlier memory. Qt's readers decode into the image they are
    // given when it has the size and format they would make.
    QImage image;
    const QImage::Format format = reader.imageFormat();
    if (size.isValid() && !size.isEmpty() && format != QImage::Format_Invalid) {
        image = QImage(size, format);
        if (!image.isNull())
            std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));
    }
    if (!reader.read(&image)) {
        const QString detail = log.text();
        return failure(PictureError::NotAPicture,
                       detail.isEmpty() ? reader.errorString() : reader.errorString() + QStringLiteral(": ") + detail);
    }
    if (!withinLimits(image.size()))
        return tooLargeFailure(image.width(), image.height());

    const bool alpha = image.hasAlphaChannel();
    const QImage::Format wanted = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != wanted)
        image = image.convertToFormat(wanted);
    std::optional<Picture> picture = Picture::zeroed(image.width(), image.height());
    if (!picture || image.isNull())
        return PictureFailure{PictureError::TooLarge, "no memory for the picture"};
    for (std::int32_t y = 0; y < picture->height; ++y)
        std::memcpy(picture->row(y).data(), image.constScanLine(y),
                    std::size_t{4} * static_cast<std::size_t>(picture->width));
    return std::make_unique<HeldPictureRows>(std::move(*picture), alpha);
}

} // namespace platform
