#include "bus_probe.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace pigmora::app {

namespace {

constexpr int kProbeMs = 1000;

// A value of a D-Bus address, with its %xx escapes undone.
std::string unescape(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex(value.substr(i + 1, 2));
            char* end = nullptr;
            const long byte = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(byte));
                i += 2;
                continue;
            }
        }
        out.push_back(value[i]);
    }
    return out;
}

// The socket address of one "unix:" entry; nothing for any other transport.
std::optional<std::pair<sockaddr_un, socklen_t>> unixAddress(std::string_view entry)
{
    constexpr std::string_view prefix = "unix:";
    if (entry.substr(0, prefix.size()) != prefix) return std::nullopt;
    entry.remove_prefix(prefix.size());
    while (!entry.empty()) {
        const std::size_t comma = entry.find(',');
        const std::string_view pair = entry.substr(0, comma);
        entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = pair.substr(0, equals);
        const bool abstract = key == "abstract";
        if (key != "path" && !abstract) continue;
        const std::string name = unescape(pair.substr(equals + 1));
        sockaddr_un address{};
        const std::size_t offset = abstract ? 1 : 0;  // an abstract name begins with a nul byte
        if (name.empty() || name.size() + offset >= sizeof(address.sun_path)) return std::nullopt;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + offset, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
        return std::pair{address, length};
    }
    return std::nullopt;
}

// Connects without waiting: a stopped bus whose queue of new connections is full would
// otherwise hold the connect itself.
int connectTo(const sockaddr_un& address, socklen_t length, bool& full)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
    full = errno == EAGAIN;
    ::close(fd);
    return -1;
}

BusProbe awaitAnswer(int fd, int timeoutMs)
{
    static constexpr char kAuth[] = "\0AUTH\r\n";
    if (::send(fd, kAuth, sizeof kAuth - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kAuth - 1)) {
        return errno == EAGAIN ? BusProbe::Silent : BusProbe::Answers;  // a closed socket fails at once too
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        pollfd watched{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&watched, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0) return BusProbe::Answers;  // words, or the end of the connection
        if (ready == 0) return BusProbe::Silent;
        if (errno != EINTR) return BusProbe::Answers;  // nothing known against it: left to the library
    }
}

std::string_view env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string deadBusAddress() { return "unix:path=/dev/null/no-bus"; }

BusProbe probeBus(const std::string& addresses, int timeoutMs)
{
    // As the library does: each entry in turn, until one connects.
    std::string_view rest = addresses;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view entry = rest.substr(0, semicolon);
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        if (entry.empty()) continue;
        const auto address = unixAddress(entry);
        if (!address) return BusProbe::Unreachable;  // another transport: the library's own affair
        bool full = false;
        const int fd = connectTo(address->first, address->second, full);
        if (full) return BusProbe::Silent;
        if (fd < 0) continue;
        const BusProbe result = awaitAnswer(fd, timeoutMs);
        ::close(fd);
        return result;
    }
    return BusProbe::Unreachable;
}

bool replaceSilentSessionBus()
{
    std::string addresses(env("DBUS_SESSION_BUS_ADDRESS"));
    if (addresses.empty()) {
        // Where the variable is unset, the library looks in the runtime folder.
        const std::string_view runtime = env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        addresses = "unix:path=" + std::string(runtime) + "/bus";
    }
    if (probeBus(addresses, kProbeMs) != BusProbe::Silent) return false;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", deadBusAddress().c_str(), 1);
    return true;
}

void replaceSilentAccessibilityBus()
{
    std::string address(env("AT_SPI_BUS_ADDRESS"));
    if (address.empty()) {
        QDBusConnection session = QDBusConnection::sessionBus();
        if (!session.isConnected()) return;  // the bridge will not look for the bus either
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                          QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        ask.setAutoStartService(false);  // no accessibility bus is started for the game's sake
        const QDBusMessage reply = session.call(ask, QDBus::Block, kProbeMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            address = reply.arguments().at(0).toString().toStdString();
        } else if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply") &&
                   reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
            return;  // no accessibility bus: the bridge finds none either
        }
        // A launcher that does not answer would hold the bridge's own questions to it as well.
    }
    if (!address.empty() && probeBus(address, kProbeMs) != BusProbe::Silent) return;
    ::setenv("AT_SPI_BUS_ADDRESS", deadBusAddress().c_str(), 1);
}

}  // namespace pigmora::app
