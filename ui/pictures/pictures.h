#pragma once

// The pictures as the game shows them: the copy the build rendered ahead (stored_pictures.cpp)
// where it stored one for the ratio, else drawn now (drawing.h). The build stores the title
// picture and the faces at the device pixel ratios the tests use.

#include "pictures/drawing.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace pigmora::ui {

// The picture at the given ratio, stored or drawn. It may be asked for on any thread.
QImage pictureImage(Picture picture, qreal devicePixelRatio);

// The copy the build stored at that ratio, unpacked; null where it stored none.
QImage storedImage(Picture picture, qreal devicePixelRatio);

// A face as a label. Its pixmap is the face for the screen it was made on; it paints the face
// anew for the surface it lands on, so it stays sharp on another screen too.
class FaceLabel : public QLabel {
public:
    FaceLabel(Picture face, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture face_;
    QPixmap drawn_;
};

}  // namespace pigmora::ui
