// A second X client for the window tests:
//   x_window caption <caption> <width> <x> <y>
//       a window of the kind the end-of-game dialogs are, for comparing captions: the same window
//       types (menu, dialog, normal) and Motif hints (move only), a fixed size, mapped until
//       killed. Prints its window id.
//   x_window close <window id>
//       asks a window to close as a window manager's close button does: WM_DELETE_WINDOW.
//   x_window destroy <window id>
//       destroys a window, as some window tools do to "close" one.
//   x_window left-check
//       names on the root window a window manager's check window that is gone, as a manager
//       that ended without tidying up leaves it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: x_window caption <caption> <width> <x> <y>\n"
    "       x_window close <window id>\n"
    "       x_window destroy <window id>\n"
    "       x_window left-check\n";

Window windowId(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

[[noreturn]] void showCaption(Display* display, const char* text, int width, int x, int y)
{
    const int height = 40;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y,
                                              static_cast<unsigned>(width), height, 0, 0, 0x80ffff);
    const auto* caption = reinterpret_cast<const unsigned char*>(text);
    const int length = static_cast<int>(std::strlen(text));
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, caption,
                    length);
    XStoreName(display, window, text);

    XSizeHints size{};
    size.flags = USPosition | USSize | PMinSize | PMaxSize | PWinGravity;
    size.x = x;
    size.y = y;
    size.width = size.min_width = size.max_width = width;
    size.height = size.min_height = size.max_height = height;
    size.win_gravity = StaticGravity;
    XSetWMNormalHints(display, window, &size);

    std::array<Atom, 3> types{XInternAtom(display, "_NET_WM_WINDOW_TYPE_MENU", False),
                              XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False),
                              XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False)};
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<unsigned char*>(types.data()),
                    static_cast<int>(types.size()));
    // Functions only (move and resize), as the toolkit writes them for a caption without buttons.
    std::array<long, 5> motif{1, 2 | 4, 0, 0, 0};
    const Atom motifAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif.data()), static_cast<int>(motif.size()));

    XMapWindow(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

void askToClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

void leaveCheckWindow(Display* display)
{
    const Window root = DefaultRootWindow(display);
    Window gone = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                    XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&gone), 1);
    XDestroyWindow(display, gone);
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string_view command = argc > 1 ? argv[1] : "";
    const bool caption = command == "caption" && argc == 6;
    const bool close = command == "close" && argc == 3;
    const bool destroy = command == "destroy" && argc == 3;
    const bool leftCheck = command == "left-check" && argc == 2;
    if (!caption && !close && !destroy && !leftCheck) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("x_window: cannot open the display\n", stderr);
        return 1;
    }
    if (caption) {
        showCaption(display, argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    }
    if (close) askToClose(display, windowId(argv[2]));
    if (destroy) XDestroyWindow(display, windowId(argv[2]));
    if (leftCheck) leaveCheckWindow(display);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
