#pragma once
// The pixel source over a QImage: 0x00BBGGRR inside, -1 outside. Holds a
// shallow copy of the image in 32-bit RGB.

#include <QImage>

#include <cstdint>

namespace platform {

class ImagePixels {
public:
    explicit ImagePixels(const QImage& image)
        : m_image(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                      ? image
                      : image.convertToFormat(QImage::Format_RGB32))
        , m_bits(m_image.constBits())
        , m_stride(m_image.bytesPerLine())
        , m_width(static_cast<std::uint32_t>(m_image.width()))
        , m_height(static_cast<std::uint32_t>(m_image.height()))
    {
    }

    std::int32_t pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        // One unsigned comparison catches negative coordinates too.
        if (static_cast<std::uint32_t>(x) >= m_width || static_cast<std::uint32_t>(y) >= m_height)
            return -1;
        const auto* line = reinterpret_cast<const std::uint32_t*>(m_bits + static_cast<qsizetype>(y) * m_stride);
        const std::uint32_t argb = line[x];
        return static_cast<std::int32_t>(((argb & 0xFFu) << 16) | (argb & 0xFF00u) | ((argb >> 16) & 0xFFu));
    }

    std::int32_t width() const noexcept { return static_cast<std::int32_t>(m_width); }
    std::int32_t height() const noexcept { return static_cast<std::int32_t>(m_height); }

private:
    QImage m_image;
    const uchar* m_bits;
    qsizetype m_stride;
    std::uint32_t m_width;
    std::uint32_t m_height;
};

} // namespace platform
