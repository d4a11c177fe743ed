#pragma once

// A picture the build renders ahead, as the file that carries it from the build into the
// program: the renderer (tools/render_pictures.cpp) writes these, and pictures.cpp reads them
// back from the program's resources. A file is four little-endian 32-bit numbers (width,
// height, bytes per line, QImage format) and then the pixels as QImage lays them out.

#include "pictures/drawing.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pigmora::ui {

// The resource folder of the stored pictures.
inline constexpr char kStoredPicturesPrefix[] = "/pictures";

// The file name of a picture at a whole device pixel ratio: "title@2x".
QString storedPictureName(Picture picture, int ratio);

QByteArray storedPictureFile(const QImage& image);

// The image a file holds, at the given ratio, read-only over the file's own bytes; null when the
// bytes are not such a file.
QImage storedPictureImage(QByteArray file, qreal devicePixelRatio);

}  // namespace pigmora::ui
