#pragma once

// The system's standard beep, sounded once; returns at once.
//
// Where the platform has a bell (X11 and the rest) that bell rings: the desktop routes it to its
// alert sound or its visual bell. Wayland has none; there the desktop's sound theme plays its
// bell event through libcanberra, which is loaded only at the first beep there and, where it is
// missing, leaves the beep silent.

namespace pigmora::ui {

void systemBeep();

}  // namespace pigmora::ui
