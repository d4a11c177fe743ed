#pragma once

// The bell of a Wayland desktop: the compositor's own, where it offers one (the system bell
// protocol, or the GTK shell's bell of older GNOME releases), so that the player's bell settings
// (the sound, the visual bell, the switch) apply to it as they do to the X bell.

class QWindow;

namespace pigmora::ui {

// Asks the compositor to ring its bell for `window` (which may be null) and returns true;
// returns false when the compositor has no bell or the platform is not Wayland. It waits on the
// compositor once, at the first call, for the list of what it offers; never on a sound server.
bool ringDesktopBell(QWindow* window);

}  // namespace pigmora::ui
