#include "dialogs/caption_bar.h"

#include "common/fonts.h"
#include "platform/desktop.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace pigmora::ui {

namespace {

constexpr int kPadding = 3;  // above and below the caption, in pixels

// The caption colours of the classic desktop, the same on every theme.
const QColor kActiveBar(0, 0, 128);
const QColor kActiveText(255, 255, 255);
const QColor kInactiveBar(128, 128, 128);
const QColor kInactiveText(192, 192, 192);

QFont captionFont()
{
    return uiFont(TextSize::Normal, true);
}

}  // namespace

int captionBarHeight()
{
    return QFontMetrics(captionFont()).height() + 2 * kPadding;
}

void paintCaptionBar(QPainter& painter, const QRect& bar, const QString& caption, bool active)
{
    painter.save();
    painter.fillRect(bar, active ? kActiveBar : kInactiveBar);
    QFont font = captionFont();
    // The caption is shown whole: a caption too long for the bar takes a smaller face rather
    // than an ellipsis.
    while (QFontMetrics(font).horizontalAdvance(caption) > bar.width() - 2 * kPadding &&
           font.pixelSize() > 6) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    painter.setFont(font);
    painter.setPen(active ? kActiveText : kInactiveText);
    painter.drawText(bar, Qt::AlignCenter | Qt::TextSingleLine, caption);
    painter.restore();
}

OwnCaptionFrame::OwnCaptionFrame(QWidget* dialog) : QObject(dialog), dialog_(dialog) {}

QRect OwnCaptionFrame::bar() const
{
    return dialog_ != nullptr ? QRect(0, 0, dialog_->width(), height_) : QRect();
}

void OwnCaptionFrame::beforeShow()
{
    if (owned() || dialog_ == nullptr) return;
    if (!platform::dialogsDrawOwnCaption()) return;
    QWidget* dialog = dialog_;
    const QRect client = dialog->geometry();
    height_ = captionBarHeight();
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) child->move(child->pos() + QPoint(0, height_));
    dialog->setWindowFlag(Qt::FramelessWindowHint, true);
    dialog->setFixedSize(client.width(), client.height() + height_);
    // Where the window's place is the client's to choose (X11), the client area stays where it
    // was asked for and the bar goes above it.
    dialog->setGeometry(QRect(client.topLeft() - QPoint(0, height_), dialog->size()));
    dialog->installEventFilter(this);
}

bool OwnCaptionFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != dialog_ || !owned()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        // Over the background, before the dialog paints the rest.
        QPainter painter(dialog_);
        paintCaptionBar(painter, bar(), dialog_->windowTitle(), dialog_->isActiveWindow());
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && bar().contains(press->position().toPoint()) &&
            dialog_->windowHandle() != nullptr) {
            dialog_->windowHandle()->startSystemMove();
            return true;
        }
        break;
    }
    case QEvent::ActivationChange:
    case QEvent::WindowTitleChange:
        dialog_->update(bar());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pigmora::ui
