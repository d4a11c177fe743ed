#include "pictures/stored_file.h"

#include <QtEndian>

#include <array>
#include <memory>

namespace pigmora::ui {

namespace {

constexpr qsizetype kHeaderSize = 4 * sizeof(quint32);

}  // namespace

QString storedPictureName(Picture picture, int ratio)
{
    const char* name = "smile";
    switch (picture) {
    case Picture::Title: name = "title"; break;
    case Picture::Grin: name = "grin"; break;
    case Picture::Straight: name = "straight"; break;
    case Picture::Smile: break;
    }
    return QStringLiteral("%1@%2x").arg(QLatin1String(name)).arg(ratio);
}

QByteArray storedPictureFile(const QImage& image)
{
    const std::array<quint32, 4> header{
        static_cast<quint32>(image.width()), static_cast<quint32>(image.height()),
        static_cast<quint32>(image.bytesPerLine()), static_cast<quint32>(image.format())};
    QByteArray file(kHeaderSize, Qt::Uninitialized);
    for (std::size_t i = 0; i < header.size(); ++i)
        qToLittleEndian(header[i], file.data() + i * sizeof(quint32));
    file.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    return file;
}

QImage storedPictureImage(QByteArray file, qreal devicePixelRatio)
{
    if (file.size() < kHeaderSize) return {};
    std::array<quint32, 4> header{};
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = qFromLittleEndian<quint32>(file.constData() + i * sizeof(quint32));
    const auto [width, height, bytesPerLine, format] = header;
    // 0 is QImage::Format_Invalid.
    if (format == 0 || format >= static_cast<quint32>(QImage::NImageFormats)) return {};
    const auto imageFormat = static_cast<QImage::Format>(format);
    const qint64 lineBits = qint64(width) * QImage::toPixelFormat(imageFormat).bitsPerPixel();
    if (width == 0 || height == 0 || qint64(bytesPerLine) * 8 < lineBits || bytesPerLine % 4 != 0 ||
        file.size() - kHeaderSize != qint64(bytesPerLine) * height)
        return {};

    // The pixels are read as 32-bit words: bytes that do not start them on a word boundary (a
    // resource stored unpacked may not) are copied to a fresh buffer, which does.
    if (reinterpret_cast<quintptr>(file.constData() + kHeaderSize) % sizeof(quint32) != 0)
        file = QByteArray(file.constData(), file.size());
    // Read-only over the bytes, which the image keeps alive and lets go with its last copy.
    auto bytes = std::make_unique<QByteArray>(std::move(file));
    const uchar* pixels = reinterpret_cast<const uchar*>(bytes->constData()) + kHeaderSize;
    QImage image(
        pixels, static_cast<int>(width), static_cast<int>(height), static_cast<int>(bytesPerLine),
        imageFormat, [](void* owned) { delete static_cast<QByteArray*>(owned); }, bytes.get());
    if (image.isNull()) return {};
    bytes.release();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

}  // namespace pigmora::ui
