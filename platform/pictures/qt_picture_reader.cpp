#include "platform/pictures/qt_picture_reader.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>

#include <optional>

namespace platform {
namespace {

// Qt refuses to decode a picture whose pixels would take more than this many
// MiB. The widest form its readers decode into takes 8 bytes a pixel (a
// 16-bit PNG), so every picture within our own limits gets through.
constexpr int kQtAllocationLimitMiB = static_cast<int>(kMaxPicturePixels * 8 / (1024 * 1024));

// Qt's readers report through its log (libpng's warnings, a refused
// allocation). While a picture is read their lines are kept here; the
// program reads pictures on one thread only.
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

PictureLoad failure(PictureError error, const QString& reason)
{
    return {QImage(), error, reason};
}

// Qt's GIF reader gives the size of the first frame, but makes a picture of
// the logical screen's, which the header's bytes 6 to 9 hold.
std::optional<QSize> gifScreenSize(const QByteArray& bytes)
{
    if (bytes.size() < 10 || !bytes.startsWith("GIF8"))
        return std::nullopt;
    const auto word = [&](int at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    return QSize(word(6), word(8));
}

bool withinLimits(QSize size)
{
    return withinPictureLimits(size.width(), size.height());
}

PictureLoad tooLarge(QSize size)
{
    return failure(PictureError::TooLarge,
                   QStringLiteral("picture of %1 x %2 pixels is too large").arg(size.width()).arg(size.height()));
}

} // namespace

PictureLoad readWithQt(const QByteArray& bytes)
{
    QImageReader::setAllocationLimit(kQtAllocationLimitMiB);
    const LogCapture log;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return failure(PictureError::NotAPicture, QStringLiteral("not a picture format that can be read"));

    // The header's sizes are checked before anything is allocated for them.
    const QSize size = reader.size();
    if (size.isValid() && !withinLimits(size))
        return tooLarge(size);
    if (const std::optional<QSize> screen = gifScreenSize(bytes); screen && !withinLimits(*screen))
        return tooLarge(*screen);

    QImage image;
    if (!reader.read(&image)) {
        const QString detail = log.text();
        return failure(PictureError::NotAPicture,
                       detail.isEmpty() ? reader.errorString() : reader.errorString() + QStringLiteral(": ") + detail);
    }
    if (!withinLimits(image.size()))
        return tooLarge(image.size());
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return {image, PictureError::None, {}};
}

} // namespace platform
