#pragma once

// The layout the game was made for, in logical pixels: the main window's client area, where its
// elements stand, and where the end-of-game dialogs and the help window stand relative to it.
// The window, the dialogs, the tests and the benchmarks all measure against these numbers. Free of
// Qt, so that tools which only read the board can use it too.

#include "colour.h"

#include <array>
#include <cstddef>

namespace pigmora::layout {

struct Point {
    int x;
    int y;
};

struct Size {
    int width;
    int height;
};

struct Rect {
    int left;
    int top;
    int width;
    int height;
    constexpr Point topLeft() const { return {left, top}; }
    constexpr Size size() const { return {width, height}; }
    constexpr bool contains(Point p) const
    {
        return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
    }
};

// The main window's client area, and where its top-left corner is asked for on the screen.
inline constexpr Size kClientSize{644, 371};
inline constexpr Point kClientOrigin{50, 47};

// The toolkit's sunken edge, two pixels wide along the inside of the board area, the sunken
// pieces, the palette boxes and the title picture.
inline constexpr int kSunkenEdge = 2;

inline constexpr Rect kTitleRect{32, 0, 544, 373};  // reaches 2 pixels below the client area
// The board area pctFColor, with its edge; the pieces are laid out inside it, from kBoardInner.
inline constexpr Rect kBoardRect{16, 64, 562, 302};
// Of the board picture only the bottom pixel row is ever seen; the pieces cover the rest. There
// the lower ends of five of the map's vertical lines show as black dots, at these columns of the
// inner area.
inline constexpr std::array kBoardPictureDots{82, 154, 270, 424, 499};
inline constexpr Point kBoardInner{kBoardRect.left + kSunkenEdge, kBoardRect.top + kSunkenEdge};
inline constexpr Size kBoardInnerSize{kBoardRect.width - 2 * kSunkenEdge,
                                      kBoardRect.height - 2 * kSunkenEdge};

inline constexpr Rect kScoreFrame{40, 8, 73, 33};
inline constexpr Point kScoreCaptionPos{48, 16};
inline constexpr Point kScorePos{88, 16};
inline constexpr int kLabelLine = 13;

// The palette boxes, left to right in the order of the playing colours (slotOf), each with its
// highlight frame kFrameMargin pixels around it.
inline constexpr Size kPaletteBoxSize{49, 33};
inline constexpr int kPaletteLeft = 168;
inline constexpr int kPaletteTop = 16;
inline constexpr int kPaletteStep = 72;
inline constexpr int kFrameMargin = 8;

constexpr Rect paletteBoxRect(std::size_t slot)
{
    return {kPaletteLeft + static_cast<int>(slot) * kPaletteStep, kPaletteTop,
            kPaletteBoxSize.width, kPaletteBoxSize.height};
}

constexpr std::size_t paletteSlot(Colour playing) { return static_cast<std::size_t>(slotOf(playing)); }

constexpr Rect highlightRect(std::size_t slot)
{
    const Rect box = paletteBoxRect(slot);
    return {box.left - kFrameMargin, box.top - kFrameMargin, box.width + 2 * kFrameMargin,
            box.height + 2 * kFrameMargin};
}

// The end-of-game dialogs' client areas with the main window at its own place; elsewhere they
// keep the same offset from it.
inline constexpr Rect kWinDialogRect{176, 101, 272, 153};
inline constexpr Rect kLoseDialogRect{489, 199, 174, 140};

// The help window's client area, where it is asked for on the screen.
inline constexpr Rect kHelpWindowRect{164, 98, 265, 276};

}  // namespace pigmora::layout
