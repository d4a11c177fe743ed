#include "pictures/pictures.h"

#include "pictures/stored_file.h"

#include <QPainter>
#include <QResource>
#include <QStyle>

#include <cmath>

// The binary resource rcc made of the stored picture files (stored_pictures.cpp).
extern "C" const unsigned char pigmora_stored_pictures[];

namespace pigmora::ui {

namespace {

// The resource path of a stored picture, empty for a ratio the build cannot have stored.
QString storedPath(Picture picture, qreal ratio)
{
    if (ratio < 1 || ratio > 8 || ratio != std::round(ratio)) return {};
    // Registered on first use: start-up pays for it only once it needs a picture.
    static const bool registered = QResource::registerResource(pigmora_stored_pictures);
    if (!registered) return {};
    const QString name = storedPictureName(picture, static_cast<int>(ratio));
    return QStringLiteral(":%1/%2").arg(QLatin1String(kStoredPicturesPrefix), name);
}

}  // namespace

QImage storedImage(Picture picture, qreal ratio)
{
    const QString path = storedPath(picture, ratio);
    if (path.isEmpty()) return {};
    const QResource resource(path);
    if (!resource.isValid()) return {};
    return storedPictureImage(resource.uncompressedData(), ratio);
}

QImage pictureImage(Picture picture, qreal ratio)
{
    QImage stored = storedImage(picture, ratio);
    return stored.isNull() ? drawPicture(picture, ratio) : stored;
}

FaceLabel::FaceLabel(Picture face, QWidget* parent) : QLabel(parent), face_(face)
{
    setPixmap(QPixmap::fromImage(pictureImage(face, devicePixelRatioF())));
    switch (face) {
    case Picture::Grin: setAccessibleName(QStringLiteral("Grinning face")); break;
    case Picture::Straight: setAccessibleName(QStringLiteral("Straight face")); break;
    case Picture::Smile: setAccessibleName(QStringLiteral("Smiling face")); break;
    case Picture::Title: setAccessibleName(QStringLiteral("Pigmora")); break;
    }
}

void FaceLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = paintedRatio(painter);
    if (drawn_.isNull() || drawn_.devicePixelRatio() != ratio)
        drawn_ = QPixmap::fromImage(pictureImage(face_, ratio));
    style()->drawItemPixmap(&painter, contentsRect(), static_cast<int>(alignment()), drawn_);
}

}  // namespace pigmora::ui
