#pragma once

// What the rest of the game may ask of the desktop it runs on: the window manager or compositor
// behind the toolkit. The one place that talks to the window system itself: X11 in
// desktop_x11.cpp, Wayland in desktop_wayland.cpp, and where the platform is another (offscreen,
// a test's), the toolkit alone (desktop.cpp). Everything here is called from the toolkit's thread
// once the application object exists.

#include <functional>
#include <memory>

class QWidget;
class QWindow;

namespace pigmora::ui::platform {

// Gives `window` the keyboard, as the player's own choice of it would: the desktop puts it in
// front and focuses it.
void activate(QWindow* window);

// Whether the end-of-game dialogs draw their own caption bar here, in a window without a frame:
// on Wayland, and under a window manager whose caption bar leaves too little room for their
// captions in their fixed widths.
bool dialogsDrawOwnCaption();

// Rings the desktop's own bell for `window` (which may be null) and returns true; false where the
// desktop has none that a client can ring. Never waits on a sound server.
bool ringBell(QWindow* window);

// A modal dialog's standing with the window manager or compositor, for as long as the dialog
// lives. Made before the dialog is first shown.
class ModalMarks {
public:
    virtual ~ModalMarks() = default;
    ModalMarks(const ModalMarks&) = delete;
    ModalMarks& operator=(const ModalMarks&) = delete;

    // Once the dialog is shown: it is marked modal to its parent where the desktop takes such a
    // mark, and framed as a dialog that draws its own caption bar where it does.
    virtual void markModal() {}
    // Before it is hidden, while the desktop still knows its window: the marks are taken off, and
    // the keyboard goes on to `next` where the desktop would not pass it on by itself.
    virtual void unmarkModal(QWindow* next) { (void)next; }

protected:
    ModalMarks() = default;
};
// `keyboardAway` runs whenever another window of the program gets the keyboard while the dialog
// is shown (a click on the main window, a window list, a tool that focuses it); it decides what
// happens next. The toolkit's own answer to that differs from one window system to the next, and
// is not always told.
std::unique_ptr<ModalMarks> modalMarks(QWidget& dialog, std::function<void()> keyboardAway);

// Something watched for as long as the object lives.
class Watch {
public:
    virtual ~Watch() = default;
};

// Calls onGone once, from the event loop, when another client has destroyed the native window of
// `window` (on X11 any client may, as some window tools do to "close" a window). Null where the
// window system lets no other client do that.
std::unique_ptr<Watch> watchDestruction(QWidget& window, std::function<void()> onGone);

}  // namespace pigmora::ui::platform
