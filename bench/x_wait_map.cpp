// Starts a program and times, from X events alone, how long its window takes to appear: from
// just before the fork to the MapNotify of the first top-level window with the given title, and
// to the first paint of that window, the moment the drawing it receives (reported by the DAMAGE
// extension, watched from the window's creation on) has covered the whole window. Then it waits
// a little, closes the window the normal way (WM_DELETE_WINDOW, as a window manager's close
// button does) and times the exit.
//
// Usage: x_wait_map [-v] [--settle MS] [--timeout S] TITLE -- PROGRAM [ARGS...]
// Prints one line: mapped_ms=… painted_ms=… exited_ms=… exit=…; -v adds every event on stderr.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool verbose = false;

// Windows come and go while we look at them; a request on one that has gone is not an error here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string titleOf(Display* dpy, Window w)
{
    char* name = nullptr;
    std::string out;
    if (XFetchName(dpy, w, &name) != 0 && name != nullptr) {
        out = name;
        XFree(name);
    }
    return out;
}

// The painted part of the window, as the union of the rectangles drawn into it.
class Coverage {
public:
    Coverage() : painted_(XCreateRegion()) {}
    ~Coverage() { XDestroyRegion(painted_); }
    Coverage(const Coverage&) = delete;
    Coverage& operator=(const Coverage&) = delete;

    void reset(int width, int height)
    {
        XDestroyRegion(painted_);
        painted_ = XCreateRegion();
        width_ = width;
        height_ = height;
    }
    void add(const XRectangle& r) { XUnionRectWithRegion(const_cast<XRectangle*>(&r), painted_, painted_); }
    bool full() const
    {
        return width_ > 0 &&
               XRectInRegion(painted_, 0, 0, static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_)) == RectangleIn;
    }

private:
    Region painted_;
    int width_ = 0;
    int height_ = 0;
};

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: x_wait_map [-v] [--settle MS] [--timeout S] TITLE -- PROGRAM [ARGS...]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char* argv[])
{
    int settleMs = 300;
    int timeoutS = 20;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v") {
            verbose = true;
        } else if (arg == "--settle" && i + 1 < argc) {
            settleMs = std::atoi(argv[++i]);
        } else if (arg == "--timeout" && i + 1 < argc) {
            timeoutS = std::atoi(argv[++i]);
        } else {
            usage();
        }
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) usage();
    const std::string title = argv[i];
    char** command = argv + i + 2;

    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "x_wait_map: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "x_wait_map: the X server has no DAMAGE extension\n");
        return 2;
    }
    int major = 1;
    int minor = 1;
    XDamageQueryVersion(dpy, &major, &minor);
    const Window root = DefaultRootWindow(dpy);
    const Atom wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom wmDelete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    // Top-level windows are children of the root without a window manager: their creation and
    // mapping are reported here, before the program can draw anything.
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);

    const Clock::time_point t0 = Clock::now();
    if (verbose)
        std::fprintf(stderr, "start at %.3f ms on the steady clock\n",
                     std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count());
    const pid_t child = fork();
    if (child < 0) {
        std::perror("x_wait_map: fork");
        return 2;
    }
    if (child == 0) {
        execvp(command[0], command);
        std::perror("x_wait_map: exec");
        _exit(127);
    }
    // Readable once the child has ended: waiting for X events and for the exit in one poll.
    const int childFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));

    std::optional<double> mapped;
    std::optional<double> painted;
    std::optional<double> exited;
    Window target = None;
    Coverage coverage;
    std::optional<Clock::time_point> closeAt;
    bool closeSent = false;
    int status = 0;
    const Clock::time_point deadline = t0 + std::chrono::seconds(timeoutS);

    while (!exited) {
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            const double t = msSince(t0);  // when the event was read, before any work on it
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
                XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportRawRectangles);
                if (verbose)
                    std::fprintf(stderr, "%8.2f create 0x%lx %dx%d\n", t,
                                 ev.xcreatewindow.window, ev.xcreatewindow.width,
                                 ev.xcreatewindow.height);
            } else if (ev.type == MapNotify && ev.xmap.event == root) {
                const std::string name = titleOf(dpy, ev.xmap.window);
                if (verbose)
                    std::fprintf(stderr, "%8.2f map 0x%lx \"%s\"\n", t, ev.xmap.window, name.c_str());
                if (!mapped && name == title) {
                    mapped = t;
                    target = ev.xmap.window;
                    XWindowAttributes attrs;
                    XGetWindowAttributes(dpy, target, &attrs);
                    coverage.reset(attrs.width, attrs.height);
                }
            } else if (ev.type == damageEvent + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ev);
                if (verbose)
                    std::fprintf(stderr, "%8.2f damage 0x%lx %d,%d %dx%d\n", t,
                                 d.drawable, d.area.x, d.area.y, d.area.width, d.area.height);
                if (verbose && d.drawable == target) {
                    // What the window shows now at its centre, to tell a background from a frame.
                    XImage* img = XGetImage(dpy, target, d.geometry.width / 2, d.geometry.height / 2,
                                            1, 1, AllPlanes, ZPixmap);
                    if (img != nullptr) {
                        std::fprintf(stderr, "         centre pixel %06lx\n", XGetPixel(img, 0, 0));
                        XDestroyImage(img);
                    }
                }
                if (mapped && !painted && d.drawable == target) {
                    coverage.add(d.area);
                    if (coverage.full()) {
                        painted = t;
                        closeAt = Clock::now() + std::chrono::milliseconds(settleMs);
                    }
                }
            }
        }

        if (closeAt && !closeSent && Clock::now() >= *closeAt) {
            XEvent close{};
            close.xclient.type = ClientMessage;
            close.xclient.window = target;
            close.xclient.message_type = wmProtocols;
            close.xclient.format = 32;
            close.xclient.data.l[0] = static_cast<long>(wmDelete);
            close.xclient.data.l[1] = CurrentTime;
            XSendEvent(dpy, target, False, NoEventMask, &close);
            XFlush(dpy);
            closeSent = true;
            closeAt = Clock::now();  // from now on: the time the close was sent
        }
        if (Clock::now() >= deadline) {
            std::fprintf(stderr, "x_wait_map: timed out (%s)\n",
                         !mapped ? "no window mapped" : !painted ? "never painted" : "no exit");
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return 1;
        }

        pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {childFd, POLLIN, 0}};
        int waitMs = 100;
        if (closeAt && !closeSent) {
            waitMs = std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      *closeAt - Clock::now())
                                                      .count()));
        }
        poll(fds, 2, waitMs);
        if ((fds[1].revents & POLLIN) != 0) {
            waitpid(child, &status, 0);
            exited = msSince(t0);
        }
    }

    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!mapped || !painted) {
        std::fprintf(stderr, "x_wait_map: the program ended before its window %s\n",
                     !mapped ? "was mapped" : "was painted");
        return 1;
    }
    const double closeMs =
        closeSent ? *exited - std::chrono::duration<double, std::milli>(*closeAt - t0).count() : -1;
    std::printf("mapped_ms=%.2f painted_ms=%.2f close_to_exit_ms=%.2f exit=%d\n", *mapped, *painted,
                closeMs, code);
    return code == 0 && closeSent ? 0 : 1;
}
