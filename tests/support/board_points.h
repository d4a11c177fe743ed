#pragma once

// Where a player clicks, in pixels of the main window's client area (below the menu bar): a point
// well inside each piece where no upper piece lies, and the middle of each palette box. Worked
// out from the board's tables and the window's layout numbers (ui/common/layout.h, free of Qt), apart
// from the window itself.

#include "board.h"
#include "common/layout.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace pigmora::test {

inline constexpr int kInnerPixelsWide = layout::kBoardInnerSize.width;
inline constexpr int kInnerPixelsHigh = layout::kBoardInnerSize.height;

constexpr layout::Rect paletteBox(Colour c) { return layout::paletteBoxRect(layout::paletteSlot(c)); }
constexpr layout::Rect highlightFrame(Colour c) { return layout::highlightRect(layout::paletteSlot(c)); }
constexpr layout::Point centreOf(const layout::Rect& r)
{
    return {r.left + r.width / 2, r.top + r.height / 2};
}
constexpr layout::Point paletteCentre(Colour c) { return centreOf(paletteBox(c)); }

// The piece a click at a client point reaches in the board view, if any.
constexpr std::optional<Piece> pieceAtClient(layout::Point p)
{
    return pieceAtPixel(p.x - layout::kBoardInner.x, p.y - layout::kBoardInner.y);
}

namespace detail {

// For each piece, the pixel with the widest square of its own hits around it (up to 5 pixels
// each way), nearest the middle of its rectangle among equals.
inline std::array<layout::Point, kPieceCount> findPiecePoints()
{
    constexpr int w = kInnerPixelsWide;
    constexpr int h = kInnerPixelsHigh;
    std::vector<int> hit(static_cast<std::size_t>(w * h), -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (const auto p = pieceAtPixel(x, y))
                hit[static_cast<std::size_t>(y * w + x)] = index(*p);
        }
    }
    const auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? -1 : hit[static_cast<std::size_t>(y * w + x)];
    };
    const auto margin = [&](int x, int y, int piece) {
        int k = 0;
        for (; k < 5; ++k) {
            const int r = k + 1;
            for (int i = -r; i <= r; ++i) {
                if (at(x + i, y - r) != piece || at(x + i, y + r) != piece ||
                    at(x - r, y + i) != piece || at(x + r, y + i) != piece) {
                    return k;
                }
            }
        }
        return k;
    };

    std::array<layout::Point, kPieceCount> points{};
    for (const PieceInfo& info : kPieces) {
        const int piece = index(info.piece);
        const int left = info.rect.left / kTwipsPerPixel;
        const int top = info.rect.top / kTwipsPerPixel;
        const int right = info.rect.right() / kTwipsPerPixel;
        const int bottom = info.rect.bottom() / kTwipsPerPixel;
        const int cx2 = left + right;  // twice the middle
        const int cy2 = top + bottom;
        int bestMargin = -1;
        int bestDistance = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (at(x, y) != piece) continue;
                const int m = margin(x, y, piece);
                const int d =
                    (2 * x + 1 - cx2) * (2 * x + 1 - cx2) + (2 * y + 1 - cy2) * (2 * y + 1 - cy2);
                if (m > bestMargin || (m == bestMargin && d < bestDistance)) {
                    bestMargin = m;
                    bestDistance = d;
                    points[static_cast<std::size_t>(piece)] = {layout::kBoardInner.x + x,
                                                               layout::kBoardInner.y + y};
                }
            }
        }
    }
    return points;
}

}  // namespace detail

// A client point where a click reaches the piece.
inline layout::Point piecePoint(Piece p)
{
    static const std::array<layout::Point, kPieceCount> points = detail::findPiecePoints();
    return points[static_cast<std::size_t>(index(p))];
}

}  // namespace pigmora::test
