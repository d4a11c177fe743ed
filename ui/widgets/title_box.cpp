#include "widgets/title_box.h"

#include "common/layout.h"
#include "pictures/edges.h"
#include "pictures/pictures.h"

#include <QPainter>

#include <utility>

namespace pigmora::ui {

// The title picture fills the box inside its edge.
static_assert(layout::kTitleRect.width == kTitleWidth + 2 * layout::kSunkenEdge &&
              layout::kTitleRect.height == kTitleHeight + 2 * layout::kSunkenEdge);

std::future<QImage> drawTitleInBackground(qreal devicePixelRatio)
{
    // Unpacked where the build stored it, else drawn: either way on a thread of its own while the
    // window is built, so that the first paint finds it ready.
    return std::async(std::launch::async,
                      [devicePixelRatio] { return pictureImage(Picture::Title, devicePixelRatio); });
}

TitleBox::TitleBox(std::future<QImage> drawing, qreal ratio, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)), drawingRatio_(ratio)
{
    setAccessibleName(QStringLiteral("Pigmora"));
    setAccessibleDescription(QStringLiteral("Select a game board from the Game menu"));
}

void TitleBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn for the surface painted on, which a grab or a rendering may give another density
    // than the screen's.
    const qreal ratio = paintedRatio(painter);
    if (picture_.isNull() || pictureRatio_ != ratio) {
        QImage drawn;
        if (drawing_.valid()) {
            // Taken even when unused: the thread's work is done with either way.
            QImage ready = drawing_.get();
            if (drawingRatio_ == ratio) drawn = std::move(ready);
        }
        pictureRatio_ = ratio;
        if (drawn.isNull()) drawn = pictureImage(Picture::Title, pictureRatio_);
        picture_ = QPixmap::fromImage(std::move(drawn));
    }
    drawSunkenEdge(painter, rect(), palette());
    painter.drawPixmap(QPoint(layout::kSunkenEdge, layout::kSunkenEdge), picture_);
}

}  // namespace pigmora::ui
