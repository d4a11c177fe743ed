#include "startup.h"

#ifdef PIGMORA_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pigmora::app {

namespace {

std::string_view env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// Where libwayland looks for the compositor's socket; empty when it cannot tell.
std::string waylandSocketPath()
{
    const std::string_view name = env("WAYLAND_DISPLAY");
    if (name.empty()) return {};
    if (name.front() == '/') return std::string(name);
    const std::string_view runtime = env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return {};
    return std::string(runtime) + "/" + std::string(name);
}

bool unixSocketAnswers(const std::string& path)
{
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

bool isSocket(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

// What the toolkit maps on top of the program as loaded: its platform plugin, fonts, and for each
// of its threads a stack and an allocator arena of 64 MB. Measured on the Release build, with
// 77 MB mapped at main(): under a limit of 300 MB it starts cleanly; under 230 to 260 MB threads
// fail to start and painting fails; under 100 MB it waited for a thread forever.
constexpr std::size_t kToolkitAddressSpace = std::size_t{224} << 20;

bool enoughAddressSpace()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
    void* room = ::mmap(nullptr, kToolkitAddressSpace, PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return false;
    ::munmap(room, kToolkitAddressSpace);
    return true;
}

std::string addressSpaceMessage()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    return "pigmora: cannot start: the address-space limit (ulimit -v " +
           std::to_string(limit.rlim_cur / 1024) + ") leaves too little room for the toolkit";
}

bool platformLeftToToolkit() { return env("QT_QPA_PLATFORM").empty(); }

bool xServerAnswers()
{
#ifdef PIGMORA_HAVE_XCB
    if (env("DISPLAY").empty()) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
#else
    return !env("DISPLAY").empty();  // the toolkit finds out
#endif
}

bool waylandCompositorAnswers()
{
    if (!env("WAYLAND_SOCKET").empty()) return true;
    return unixSocketAnswers(waylandSocketPath());
}

namespace {

// Why the X server at DISPLAY, when it is set, could not be used.
std::string x11Reason(std::string_view display)
{
    if (display.empty()) return "DISPLAY is not set";
    const std::string at = "DISPLAY=" + std::string(display);
    if (!xServerAnswers()) return "no X server answers at " + at;
    return "the X server at " + at + " refused the program";
}

// Why the Wayland compositor at WAYLAND_DISPLAY, when it is set, could not be used.
std::string waylandReason(std::string_view wayland)
{
    if (wayland.empty()) return "WAYLAND_DISPLAY is not set";
    const std::string at = "WAYLAND_DISPLAY=" + std::string(wayland);
    if (waylandSocketPath().empty()) return at + " needs XDG_RUNTIME_DIR, which is not set";
    if (!waylandCompositorAnswers()) return "no Wayland compositor answers at " + at;
    return "the Wayland compositor at " + at + " could not be used";
}

}  // namespace

std::string noDisplayMessage()
{
    const std::string line = "pigmora: cannot open a display: ";
    const std::string_view platform = env("QT_QPA_PLATFORM");
    const std::string_view display = env("DISPLAY");
    const std::string_view wayland = env("WAYLAND_DISPLAY");
    if (!platform.empty() && platform.find("xcb") == std::string_view::npos &&
        platform.find("wayland") == std::string_view::npos) {
        return line + "the platform \"" + std::string(platform) + "\" named by QT_QPA_PLATFORM did not start";
    }
    if (display.empty() && wayland.empty()) {
        return line + "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    std::string message = line + x11Reason(display) + " and " + waylandReason(wayland);
    if (!platform.empty()) message += " (QT_QPA_PLATFORM=" + std::string(platform) + ")";
    return message;
}

void keepToExistingSessionBus()
{
    if (!env("DBUS_SESSION_BUS_ADDRESS").empty()) return;
    std::string runtime(env("XDG_RUNTIME_DIR"));
    if (runtime.empty()) runtime = "/run/user/" + std::to_string(::getuid());
    const std::string bus = runtime + "/bus";
    if (isSocket(bus)) return;  // the library finds it there itself
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 1);
}

}  // namespace pigmora::app
