#pragma once

// The system's standard beep, sounded once; returns at once and never waits on a server.
//
// Where the platform has a bell (X11 and the rest) that bell rings: the desktop routes it to its
// alert sound or its visual bell. On Wayland the compositor's bell rings where it offers one;
// elsewhere the desktop's sound theme plays its bell event through libcanberra on a thread of its
// own, which is loaded only at the first such beep and, where it is missing, leaves the beep
// silent. A sound server that hangs holds up that thread alone, and the beeps asked for
// meanwhile are dropped.

namespace pigmora::ui {

void systemBeep();

}  // namespace pigmora::ui
