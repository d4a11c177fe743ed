#pragma once

// Where assistive tools are told that a space lies. Screen readers, mouse review and switch or
// voice tools click the middle of the box they are told; for a few spaces the middle of the box
// around all of their pieces lies on another piece, so those are told a box inside the space.

#include "game.h"

#include <QRect>

namespace pigmora::ui {

// In board widget coordinates: the box around the space's pieces, as far as they are seen inside
// the board's edge, where every pixel next to its middle lies on the space; otherwise the largest
// box of pixels that all lie on the space.
QRect accessibleSpaceBox(Space space);

}  // namespace pigmora::ui
