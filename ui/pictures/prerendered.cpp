/*
 * Maps each picture to its drawing routine and, separately, finds a stored copy by linear search;
 * the search never falls back to drawing.
 */
#include "pictures/prerendered.h"

namespace pigmora::ui {

QImage drawPicture(Picture picture, qreal devicePixelRatio)
{
    switch (picture) {
    case Picture::Title: return drawTitleImage(devicePixelRatio);
    case Picture::Grin: return drawFaceImage(Face::Grin, devicePixelRatio);
    case Picture::Straight: return drawFaceImage(Face::Straight, devicePixelRatio);
    case Picture::Smile: break;
    }
    return drawFaceImage(Face::Smile, devicePixelRatio);
}

QImage storedImage(Picture picture, qreal devicePixelRatio)
{
    for (const StoredPicture& stored : storedPictures()) {
        // The stored ratio is an int compared exactly: 2.0 finds a stored 2, while 1.5 matches
        // nothing.
        if (stored.picture != picture || stored.ratio != devicePixelRatio) continue;
        // Read-only over the stored bytes: painting on it would copy them first.
        QImage image(reinterpret_cast<const uchar*>(stored.pixels), stored.width, stored.height,
                     stored.bytesPerLine, static_cast<QImage::Format>(stored.format));
        // The stored size is in device pixels, so at ratio 2 a width of 64 shows as 32 logical
        // pixels.
        image.setDevicePixelRatio(devicePixelRatio);
        return image;
    }
    return {};
}

}  // namespace pigmora::ui
