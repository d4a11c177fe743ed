#pragma once

// What the program checks and settles before the toolkit starts: that some display server
// answers, what to say when none does, and whether there is a session bus to talk to.

#include <string>

namespace pigmora::app {

// True when the toolkit is left to choose its platform itself (QT_QPA_PLATFORM unset or empty).
bool platformLeftToToolkit();

// True when an X server answers at DISPLAY.
bool xServerAnswers();
// True when a Wayland compositor listens at WAYLAND_DISPLAY (or is handed over by WAYLAND_SOCKET).
bool waylandCompositorAnswers();

// The one line printed when no display can be opened, naming what is missing, e.g.
// "pigmora: cannot open a display: no X server answers at DISPLAY=:7 and WAYLAND_DISPLAY is not set".
std::string noDisplayMessage();

// False when an address-space limit (ulimit -v) leaves too little room for the toolkit to start.
// Under such a limit the toolkit's threads fail to start, and it then waits for one of them
// forever instead of ending.
bool enoughAddressSpace();
std::string addressSpaceMessage();

// Without a session bus, the D-Bus library would start one of its own through dbus-launch, found
// along PATH, and leave it running after the game has ended. There is nobody on such a bus to
// talk to, so the game's address points at the session bus's usual place instead, where nothing
// listens. Where a bus exists (the variable is set, or its socket is in the runtime folder),
// nothing changes, and with it the accessibility tree for assistive tools.
void keepToExistingSessionBus();

}  // namespace pigmora::app
