#pragma once

// The end-of-game dialogs' own caption bar, where the desktop's frame would not serve them
// (platform::dialogsDrawOwnCaption(): on Wayland, and under an X11 window manager whose bar cuts
// the caption short): a frameless window with a caption bar that shows the caption alone, moved
// through the window system by a drag on the bar. What the desktop is told of the dialog is the
// modal guard's (dialogs/modal_guard.h).

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace pigmora::ui {

// The caption bar as it is drawn: the caption whole, centred, in the active or the inactive
// colours. Its height for a caption bar of the dialogs' font.
int captionBarHeight();
void paintCaptionBar(QPainter& painter, const QRect& bar, const QString& caption, bool active);

// The bar of one dialog; the dialog calls beforeShow() from its setVisible().
class OwnCaptionFrame final : public QObject {
public:
    explicit OwnCaptionFrame(QWidget* dialog);

    // Before the dialog's window is first shown, where the dialog draws its own bar: no frame,
    // the caption bar on top and the client area below it (every child moves down by the bar's
    // height).
    void beforeShow();

    // True once the dialog draws its own caption bar.
    bool owned() const { return height_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect bar() const;

    QPointer<QWidget> dialog_;
    int height_ = 0;
};

}  // namespace pigmora::ui
