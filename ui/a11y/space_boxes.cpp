#include "a11y/space_boxes.h"

#include "common/layout.h"
#include "common/board_geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pigmora::ui {

namespace {

constexpr int kInnerWidth = layout::kBoardInnerSize.width;
constexpr int kInnerHeight = layout::kBoardInnerSize.height;
constexpr int kEdge = layout::kSunkenEdge;

// The space seen at every pixel of the inner area, as the stack order draws it (255: none).
class PixelMap {
public:
    PixelMap() : spaces_(static_cast<std::size_t>(kInnerWidth * kInnerHeight), kNone)
    {
        for (auto it = kStackOrder.rbegin(); it != kStackOrder.rend(); ++it) {
            const QRect r = boardPieceRect(*it).intersected(boardInnerRect());
            const auto seen = static_cast<std::uint8_t>(index(spaceOf(*it)));
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) at(x, y) = seen;
            }
        }
    }

    // In board widget coordinates.
    bool shows(Space space, int x, int y) const
    {
        if (!boardInnerRect().contains(x, y)) return false;
        return spaces_[offset(x, y)] == index(space);
    }

private:
    static constexpr std::uint8_t kNone = 255;
    static std::size_t offset(int x, int y)
    {
        return static_cast<std::size_t>((y - kEdge) * kInnerWidth + (x - kEdge));
    }
    std::uint8_t& at(int x, int y) { return spaces_[offset(x, y)]; }

    std::vector<std::uint8_t> spaces_;
};

// Clients round the middle their own way (one takes the pixel left of it), so the pixels around
// it all count.
bool middleOnSpace(const PixelMap& map, Space space, const QRect& box)
{
    const int cx = box.x() + box.width() / 2;
    const int cy = box.y() + box.height() / 2;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (!map.shows(space, cx + dx, cy + dy)) return false;
        }
    }
    return true;
}

// The largest box of pixels that all show the space, row by row over the heights of the columns
// of such pixels that end in the row.
QRect largestInnerBox(const PixelMap& map, Space space, const QRect& bounds)
{
    const int width = bounds.width();
    std::vector<int> heights(static_cast<std::size_t>(width) + 1, 0);
    std::vector<int> open;
    QRect best;
    long long bestArea = 0;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        for (int i = 0; i < width; ++i) {
            int& h = heights[static_cast<std::size_t>(i)];
            h = map.shows(space, bounds.left() + i, y) ? h + 1 : 0;
        }
        open.clear();
        for (int i = 0; i <= width; ++i) {
            const int h = heights[static_cast<std::size_t>(i)];  // the last is always 0
            while (!open.empty() && heights[static_cast<std::size_t>(open.back())] >= h) {
                const int height = heights[static_cast<std::size_t>(open.back())];
                open.pop_back();
                const int left = open.empty() ? 0 : open.back() + 1;
                const long long area = static_cast<long long>(height) * (i - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = QRect(bounds.left() + left, y - height + 1, i - left, height);
                }
            }
            open.push_back(i);
        }
    }
    return best;
}

std::array<QRect, kSpaceCount> makeBoxes()
{
    const PixelMap map;
    std::array<QRect, kSpaceCount> boxes{};
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space space = spaceAtIndex(i);
        QRect around;
        for (Piece p : piecesOf(space)) around |= boardPieceRect(p);
        around &= boardInnerRect();
        boxes[static_cast<std::size_t>(i)] =
            middleOnSpace(map, space, around) ? around : largestInnerBox(map, space, around);
    }
    return boxes;
}

}  // namespace

QRect accessibleSpaceBox(Space space)
{
    // Made when a client first asks, from the constant board.
    static const std::array<QRect, kSpaceCount> boxes = makeBoxes();
    return boxes[static_cast<std::size_t>(index(space))];
}

}  // namespace pigmora::ui
