#pragma once

// Every picture of the game, drawn in code at the device pixel ratio asked for, so that it stays
// sharp on high-density screens. What is drawn here is drawn every time; the game asks
// pictures.h, which loads the pictures the build rendered ahead.

#include <QCursor>
#include <QIcon>
#include <QImage>

#include <array>

class QPainter;

namespace pigmora::ui {

// The pictures the build renders ahead: the title picture, 540 x 369 logical pixels and opaque,
// and the faces, 32 x 32 and transparent outside the face.
enum class Picture { Title, Grin, Straight, Smile };
inline constexpr std::array kPictures{Picture::Title, Picture::Grin, Picture::Straight,
                                      Picture::Smile};

inline constexpr int kTitleWidth = 540;
inline constexpr int kTitleHeight = 369;

// The picture drawn now, at the given ratio. It may be drawn on any thread.
QImage drawPicture(Picture picture, qreal devicePixelRatio);

// The window icon drawn at size x size pixels; 32 is the window icon itself.
QImage iconImage(int size);
QIcon windowIcon();

// The brush cursors: palette boxes (hot spot 4, 5) and the board between pieces (hot spot 2, 3),
// in logical pixels; on X11 the cursor carries them in device pixels, as that platform needs.
QCursor paletteCursor(qreal devicePixelRatio);
QCursor boardCursor(qreal devicePixelRatio);

// The device pixel ratio of the surface a painter really draws on: the window's backing store,
// or the pixmap a widget is grabbed or rendered into, which need not match the widget's screen.
qreal paintedRatio(const QPainter& painter);

}  // namespace pigmora::ui
