#pragma once

// Where the pieces lie in the board area, in its own coordinates (the sunken edge at 0, 0): what
// the board widget paints and hit-tests, and what assistive tools are told of the spaces.

#include "board.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace pigmora::ui {

// The inner area, where the board picture and the pieces are drawn.
QRect boardInnerRect();
// A piece's whole rectangle (it may reach past the inner area).
QRect boardPieceRect(Piece piece);
// The topmost piece under a point; none on the edge and between pieces.
std::optional<Piece> boardPieceAt(QPoint point);

}  // namespace pigmora::ui
