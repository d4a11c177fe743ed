// A window of the kind the end-of-game dialogs are, for comparing captions: the same window types
// (menu, dialog, normal) and Motif hints (move only), a fixed size, mapped until killed.
// Prints its window id. Usage: x_caption_window <caption> <width> <x> <y>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fputs("usage: x_caption_window <caption> <width> <x> <y>\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("x_caption_window: cannot open the display\n", stderr);
        return 1;
    }
    const int width = std::atoi(argv[2]), height = 40;
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y,
                                              static_cast<unsigned>(width), height, 0, 0, 0x80ffff);
    const auto* caption = reinterpret_cast<const unsigned char*>(argv[1]);
    const int length = static_cast<int>(std::strlen(argv[1]));
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, caption, length);
    XStoreName(display, window, argv[1]);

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
