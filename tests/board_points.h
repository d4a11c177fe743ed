#pragma once

// Where a player clicks, in pixels of the main window's client area (below the menu bar): a point
// well inside each piece where no upper piece lies, and the middle of each palette box. Worked
// out from the board's own tables, apart from the window.

#include "board.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace pigmora::drive {

struct ClientPoint {
    int x;
    int y;
};

// The board area stands at 16,64 with a two-pixel edge; the pieces are laid out inside it.
inline constexpr ClientPoint kBoardInner{16 + 2, 64 + 2};
inline constexpr int kInnerPixelsWide = kInnerWidth / kTwipsPerPixel;
inline constexpr int kInnerPixelsHigh = kInnerHeight / kTwipsPerPixel;

// Palette boxes: 49 x 33 at 168,16, 72 pixels apart, red, blue, yellow, green.
inline constexpr std::array<Colour, 4> kPaletteOrder{Colour::Red, Colour::Blue, Colour::Yellow,
                                                     Colour::Green};

constexpr int paletteSlot(Colour c)
{
    for (std::size_t i = 0; i < kPaletteOrder.size(); ++i) {
        if (kPaletteOrder[i] == c) return static_cast<int>(i);
    }
    return -1;
}

struct ClientRect {
    int left;
    int top;
    int width;
    int height;

    constexpr bool contains(ClientPoint p) const
    {
        return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
    }
};

constexpr ClientRect paletteBox(Colour c)
{
    return {168 + 72 * paletteSlot(c), 16, 49, 33};
}
// The highlight frame, eight pixels round its box.
constexpr ClientRect highlightFrame(Colour c)
{
    return {160 + 72 * paletteSlot(c), 8, 65, 49};
}

constexpr ClientPoint paletteCentre(Colour c)
{
    const ClientRect box = paletteBox(c);
    return {box.left + box.width / 2, box.top + box.height / 2};
}

// The piece a click at a client point reaches in the board view, if any.
constexpr std::optional<Piece> pieceAtClient(ClientPoint p)
{
    return pieceAtPixel(p.x - kBoardInner.x, p.y - kBoardInner.y);
}

namespace detail {

// For each piece, the pixel with the widest square of its own hits around it (up to 5 pixels
// each way), nearest the middle of its rectangle among equals.
inline std::array<ClientPoint, kPieceCount> findPiecePoints()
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

    std::array<ClientPoint, kPieceCount> points{};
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
                    points[static_cast<std::size_t>(piece)] = {kBoardInner.x + x,
                                                               kBoardInner.y + y};
                }
            }
        }
    }
    return points;
}

}  // namespace detail

// A client point where a click reaches the piece.
inline ClientPoint piecePoint(Piece p)
{
    static const std::array<ClientPoint, kPieceCount> points = detail::findPiecePoints();
    return points[static_cast<std::size_t>(index(p))];
}

}  // namespace pigmora::drive
