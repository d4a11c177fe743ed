#pragma once

// Every picture of the game, drawn in code. Pixmaps come back at the requested device pixel
// ratio, drawn at that resolution, so that they stay sharp on high-density screens.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

class QPainter;

namespace pigmora::ui {

inline constexpr int kTitleWidth = 540;
inline constexpr int kTitleHeight = 369;

// The title picture, 540 x 369 logical pixels: the copy rendered at build time where there is one
// for the ratio (see prerendered.h), else drawn now. The image may be made on any thread.
QPixmap titlePicture(qreal devicePixelRatio);
QImage titleImage(qreal devicePixelRatio);
// Always drawn by the code: what the build renders.
QImage drawTitleImage(qreal devicePixelRatio);

// The window icon drawn at size x size pixels; 32 is the window icon itself.
QImage iconImage(int size);
QIcon windowIcon();

// The brush cursors: palette boxes (hot spot 4, 5) and the board between pieces (hot spot 2, 3),
// in logical pixels; on X11 the cursor carries them in device pixels, as that platform needs.
QCursor paletteCursor(qreal devicePixelRatio);
QCursor boardCursor(qreal devicePixelRatio);

enum class Face { Grin, Straight, Smile };

// 32 x 32 logical pixels, transparent outside the face; rendered at build time like the title.
QPixmap facePicture(Face face, qreal devicePixelRatio);
QImage drawFaceImage(Face face, qreal devicePixelRatio);

// The device pixel ratio of the surface a painter really draws on: the window's backing store,
// or the pixmap a widget is grabbed or rendered into, which need not match the widget's screen.
qreal paintedRatio(const QPainter& painter);

// A face as a label. Its pixmap is the face for the screen it was made on; it paints the face
// drawn afresh for the surface it lands on, so it stays sharp on another screen too.
class FaceLabel : public QLabel {
public:
    FaceLabel(Face face, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Face face_;
    QPixmap drawn_;
};

}  // namespace pigmora::ui
