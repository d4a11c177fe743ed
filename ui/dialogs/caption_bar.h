#pragma once

// The end-of-game dialogs' own caption bar on Wayland. A compositor's frame there either carries
// buttons that no request takes off (minimise, close) or is left to the client altogether, so the
// dialogs ask the compositor for no frame (client-side decoration) and draw a caption bar that
// shows the caption alone; dragging it moves the dialog through the compositor. The dialog also
// tells the compositor that it is modal where a protocol for that is offered, and while it is open
// the keyboard goes back to it whenever another window of the game takes it.
//
// On X11 the window manager's caption bar serves, but for a manager whose bar cuts the caption
// short (x11::managerCutsCaptions()): there the dialog draws its own bar in a frameless window
// just the same, and the rest stays with the X11 hints (dialogs/x11_dialog_hints.h).

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include "common/wayland_desktop.h"

class QPainter;
class QWidget;
class QTimer;
class QWindow;
struct wl_proxy;
struct wl_surface;

namespace pigmora::ui {

// The caption bar as it is drawn: the caption whole, centred, in the active or the inactive
// colours. Its height for a caption bar of the dialogs' font.
int captionBarHeight();
void paintCaptionBar(QPainter& painter, const QRect& bar, const QString& caption, bool active);

// What a dialog does around its showing and hiding; the dialog calls these from its
// setVisible().
class OwnCaptionFrame final : public QObject {
public:
    explicit OwnCaptionFrame(QWidget* dialog);
    ~OwnCaptionFrame() override;

    // Before the dialog's window is shown: no frame from the compositor, the caption bar on top
    // and the client area below it (every child moves down by the bar's height).
    void beforeShow();
    // Once it is shown: client-side decoration asked for, the modal hint, the keyboard guard.
    void afterShow();
    // Before it is hidden, while the compositor still knows its window.
    void beforeHide();

    // True once the dialog draws its own caption bar.
    bool owned() const { return height_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect bar() const;
    void keyboardBack(QWindow* focused);
    void dropHints();

    QPointer<QWidget> dialog_;
    int height_ = 0;
    wl_proxy* decoration_ = nullptr;
    wl_proxy* modalHint_ = nullptr;
    wl_proxy* gtkSurface_ = nullptr;
    wl_surface* gtkSurfaceOf_ = nullptr;
    QMetaObject::Connection focusWatch_;
    // For the main window once the dialog closes, asked for while the dialog has the keyboard.
    wayland::ActivationToken mainToken_;
    QTimer* tokenTimer_ = nullptr;
};

}  // namespace pigmora::ui
