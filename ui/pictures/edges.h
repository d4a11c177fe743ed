#pragma once

// The two edges drawn around boxes: the board area, its pieces, the palette boxes, the score and
// the title picture.

class QColor;
class QPainter;
class QPalette;
class QRect;

namespace pigmora::ui {

// The toolkit's two-pixel sunken edge along the inside of `r`. Whole logical pixels, so it stays
// crisp at any device pixel ratio.
void drawSunkenEdge(QPainter& painter, const QRect& r, const QPalette& palette);

// A one-pixel outline along the inside of `r`.
void drawOutline(QPainter& painter, const QRect& r, const QColor& colour);

}  // namespace pigmora::ui
