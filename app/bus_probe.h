#pragma once

// A bus that accepts connections and then says nothing (its daemon stopped, say) would hold the
// toolkit forever: the D-Bus library waits without end for the bus's first answer, in the
// toolkit's start or in its accessibility bridge, and the window never works. Before each bus is
// first used, the game sends it the first line of the handshake on a socket of its own and waits
// a second for any answer; a bus that stays silent is replaced by an address that fails at once.
// The game then runs without that bus (and so, for that run, without a screen reader).

#include <string>

namespace pigmora::app {

enum class BusProbe {
    Answers,     // said something, or closed the connection
    Silent,      // connected, and no word within the time allowed
    Unreachable  // nothing to connect to, or a transport the probe does not speak (left as it is)
};

// The first connectable address of a D-Bus address list (unix:path= and unix:abstract=), probed:
// "\0AUTH\r\n" sent, and up to timeoutMs waited for any answer.
BusProbe probeBus(const std::string& addresses, int timeoutMs);

// Before QApplication: a silent session bus (DBUS_SESSION_BUS_ADDRESS, or the runtime folder's
// bus where that is unset) is replaced. True when it was.
bool replaceSilentSessionBus();

// After QApplication, before the first widget: the accessibility bus's address asked of the
// session bus (1 s at most), and that bus probed; where either is silent, AT_SPI_BUS_ADDRESS,
// which the toolkit's bridge takes before anything else, names an address that fails at once.
void replaceSilentAccessibilityBus();

// The address that fails at once: a socket path under a file.
std::string deadBusAddress();

}  // namespace pigmora::app
