#include "dialogs/caption_bar.h"

#include "common/fonts.h"
#include "common/wayland_desktop.h"
#include "dialogs/x11_dialog_hints.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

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

using namespace wayland::request;

// Qt's Wayland platform tells the compositor of a modal window itself from Qt 6.8 on; a second
// dialog object for the same window would be an error.
bool qtSendsModalHint()
{
    return QLibraryInfo::version() >= QVersionNumber(6, 8);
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

OwnCaptionFrame::~OwnCaptionFrame()
{
    dropHints();
    // Version 1 of gtk_surface1 has no destructor: the compositor drops it with the surface.
    if (gtkSurface_ != nullptr) wl_proxy_destroy(gtkSurface_);
}

QRect OwnCaptionFrame::bar() const
{
    return dialog_ != nullptr ? QRect(0, 0, dialog_->width(), height_) : QRect();
}

void OwnCaptionFrame::beforeShow()
{
    if (owned() || dialog_ == nullptr) return;
    if (!wayland::active() && !x11::managerCutsCaptions()) return;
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

void OwnCaptionFrame::afterShow()
{
    if (!owned() || dialog_ == nullptr) return;
    QWindow* window = dialog_->windowHandle();
    wl_proxy* toplevel = wayland::toplevelOf(window);
    if (toplevel == nullptr) return;
    // The window has had no buffer yet, so the mode holds from its first frame on.
    if (decoration_ == nullptr) {
        if (wl_proxy* manager = wayland::global(wayland::xdgDecorationManagerV1, 1)) {
            decoration_ = wl_proxy_marshal_flags(manager, kGetDecoration,
                                                 &wayland::xdgToplevelDecorationV1,
                                                 wl_proxy_get_version(manager), 0, nullptr,
                                                 toplevel);
            wl_proxy_marshal_flags(decoration_, kSetDecorationMode, nullptr,
                                   wl_proxy_get_version(decoration_), 0, kClientSide);
        }
    }
    const bool dialogs = wayland::offers("xdg_wm_dialog_v1");
    if (dialogs && modalHint_ == nullptr && !qtSendsModalHint()) {
        if (wl_proxy* wm = wayland::global(wayland::xdgWmDialogV1, 1)) {
            modalHint_ = wl_proxy_marshal_flags(wm, kGetXdgDialog, &wayland::xdgDialogV1,
                                                wl_proxy_get_version(wm), 0, nullptr, toplevel);
            wl_proxy_marshal_flags(modalHint_, kDialogModal, nullptr, wl_proxy_get_version(modalHint_),
                                   0);
        }
    } else if (!dialogs && wayland::surfaceOf(window) != gtkSurfaceOf_) {
        // Older GNOME knows modal dialogs through its GTK shell; one GTK surface for each
        // wl_surface, which may outlive a hiding.
        if (wl_proxy* shell = wayland::global(wayland::gtkShell1, 1)) {
            if (gtkSurface_ != nullptr) wl_proxy_destroy(gtkSurface_);
            gtkSurfaceOf_ = wayland::surfaceOf(window);
            gtkSurface_ = wl_proxy_marshal_flags(shell, kGetGtkSurface, &wayland::gtkSurface1,
                                                 wl_proxy_get_version(shell), 0, nullptr,
                                                 gtkSurfaceOf_);
            wl_proxy_marshal_flags(gtkSurface_, kGtkSurfaceModal, nullptr,
                                   wl_proxy_get_version(gtkSurface_), 0);
        }
    }
    wayland::flush();

    if (!focusWatch_) {
        focusWatch_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                              [this](QWindow* focused) { keyboardBack(focused); });
    }
    // The compositor may take the keyboard away and give it back unseen by Qt, which makes a
    // token had before worthless: a fresh one every second while the dialog has the keyboard.
    if (tokenTimer_ == nullptr) {
        tokenTimer_ = new QTimer(this);
        tokenTimer_->setInterval(1000);
        connect(tokenTimer_, &QTimer::timeout, this, [this] {
            if (dialog_ != nullptr && QGuiApplication::focusWindow() == dialog_->windowHandle())
                mainToken_.request();
        });
    }
    tokenTimer_->start();
    if (QGuiApplication::focusWindow() == window) mainToken_.request();
}

void OwnCaptionFrame::beforeHide()
{
    if (!owned() || dialog_ == nullptr || !wayland::active()) return;
    disconnect(focusWatch_);
    focusWatch_ = {};
    if (tokenTimer_ != nullptr) tokenTimer_->stop();
    // The keyboard goes on to the main window, which comes back with it where the player had
    // brought back the dialog alone.
    if (QWidget* parent = dialog_->parentWidget();
        parent != nullptr && QGuiApplication::focusWindow() == dialog_->windowHandle()) {
        mainToken_.activate(parent->window()->windowHandle());
    }
    dropHints();
}

void OwnCaptionFrame::dropHints()
{
    if (decoration_ != nullptr)
        wl_proxy_marshal_flags(decoration_, kDestroy, nullptr, wl_proxy_get_version(decoration_),
                               WL_MARSHAL_FLAG_DESTROY);
    if (modalHint_ != nullptr)
        wl_proxy_marshal_flags(modalHint_, kDestroy, nullptr, wl_proxy_get_version(modalHint_),
                               WL_MARSHAL_FLAG_DESTROY);
    decoration_ = modalHint_ = nullptr;
    wayland::flush();
}

// A click on the main window may give it the keyboard, which it cannot use while the dialog is
// open; it goes straight back to the dialog, and a compositor that minimised the dialog with its
// main window shows it again.
void OwnCaptionFrame::keyboardBack(QWindow* focused)
{
    if (dialog_ == nullptr || focused == nullptr) return;
    if (focused == dialog_->windowHandle()) {
        mainToken_.request();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (dialog_ != nullptr && dialog_->isVisible() &&
            QGuiApplication::focusWindow() != dialog_->windowHandle()) {
            wayland::activate(dialog_->windowHandle());
        }
    });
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
