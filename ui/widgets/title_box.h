#pragma once

// pctTitle: the title picture inside a sunken edge, covering the palette and the score until a
// board is chosen.

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <future>

namespace pigmora::ui {

// The title picture, the largest drawing of the first frame, for the given density: unpacked where
// the build stored it, else drawn, on a thread of its own while the window is built and shown.
std::future<QImage> drawTitleInBackground(qreal devicePixelRatio);

// It takes no clicks and covers what lies beneath it.
class TitleBox : public QWidget {
    Q_OBJECT
public:
    // `drawing` is the picture on its way for `ratio`; the first paint takes it if the surface
    // has that density, and draws afresh otherwise.
    TitleBox(std::future<QImage> drawing, qreal ratio, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::future<QImage> drawing_;  // until the first paint
    qreal drawingRatio_;
    QPixmap picture_;
    qreal pictureRatio_ = 0;
};

}  // namespace pigmora::ui
