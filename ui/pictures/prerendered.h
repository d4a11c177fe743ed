#pragma once

// The title picture and the faces rendered at build time (tools/render_pictures.cpp) by the same
// drawing code, one image per device pixel ratio the build names, so that start-up only has to
// load them. Any other ratio is drawn at run time.

#include "pictures/pictures.h"

#include <QImage>

#include <array>
#include <span>

namespace pigmora::ui {

enum class Picture { Title, Grin, Straight, Smile };

inline constexpr std::array kPrerenderedPictures{Picture::Title, Picture::Grin, Picture::Straight,
                                                 Picture::Smile};

constexpr Picture pictureOf(Face face)
{
    switch (face) {
    case Face::Grin: return Picture::Grin;
    case Face::Straight: return Picture::Straight;
    case Face::Smile: break;
    }
    return Picture::Smile;
}

// The picture drawn now by the code, never loaded.
QImage drawPicture(Picture picture, qreal devicePixelRatio);

// One image as the build stored it: its pixels as QImage lays them out.
struct StoredPicture {
    Picture picture;
    int ratio;
    int width;  // in device pixels
    int height;
    int bytesPerLine;
    int format;  // a QImage::Format
    const char* pixels;
};

// Every image the build stored. Defined by the source the build generates, and empty in the tool
// that generates it.
std::span<const StoredPicture> storedPictures();

// The stored image at that ratio, over the stored pixels without a copy; null when the build
// stored none.
QImage storedImage(Picture picture, qreal devicePixelRatio);

}  // namespace pigmora::ui
