// Every pair of neighbouring playable spaces must show where one ends and the other begins while
// both are still white. The boundary is found from the board's own hit test (pixels whose topmost
// piece lies in one space beside pixels whose topmost piece lies in the other), then the drawn
// board is read across it, at device pixel ratio 1 and 2.

#include "common/board_geometry.h"
#include "widgets/board_widget.h"
#include "qt_app.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pigmora::ui {
namespace {

const auto* const kApp = testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>());

// A pixel darker than this in every channel reads as a line on white.
constexpr int kDarkest = 200;
// At least this share of a boundary's length must show such a pixel beside it.
constexpr double kShownShare = 0.25;
// How far to either side of the boundary a dark pixel still counts as drawn along it.
constexpr int kReach = 2;

std::optional<Space> spaceAtPixel(int x, int y)
{
    const std::optional<Piece> p = pieceAtPixel(x, y);
    return p ? std::optional<Space>(spaceOf(*p)) : std::nullopt;
}

// The board of a fresh game: every playable piece white, the fixed regions of board 1.
GameState whiteBoard()
{
    GameState state;
    state.pieceColour.fill(Colour::White);
    for (Piece p : kFixedPieces) {
        state.pieceColour[static_cast<std::size_t>(index(p))] = regionColour(1, spaceOf(p));
    }
    return state;
}

QImage renderBoard(qreal ratio)
{
    static const GameState state = whiteBoard();
    BoardWidget board(state);
    QPixmap pixmap(board.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::magenta);
    board.render(&pixmap);
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether any device pixel of a logical pixel of the inner area is dark.
bool darkAt(const QImage& image, int ratio, int x, int y)
{
    const QPoint origin = boardInnerRect().topLeft() + QPoint(x, y);
    for (int dy = 0; dy < ratio; ++dy) {
        for (int dx = 0; dx < ratio; ++dx) {
            const QColor c = image.pixelColor(origin.x() * ratio + dx, origin.y() * ratio + dy);
            if (std::max({c.red(), c.green(), c.blue()}) <= kDarkest) return true;
        }
    }
    return false;
}

struct Crossing {
    QPoint a;     // the pixel on space a's side
    QPoint step;  // from a across the boundary: (1, 0) or (0, 1)
};

using Pair = std::pair<Space, Space>;

std::vector<Pair> playableNeighbourPairs()
{
    std::set<Pair> pairs;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        for (Piece n : neighboursOf(s)) {
            const Space t = spaceOf(n);
            if (isPlayable(t)) pairs.insert(std::minmax(s, t));
        }
    }
    return {pairs.begin(), pairs.end()};
}

// The places where a pixel of one space touches a pixel of the other, side by side or one above
// the other.
std::vector<Crossing> crossings(Pair pair)
{
    const QRect inner(QPoint(0, 0), boardInnerRect().size());
    std::vector<Crossing> out;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const std::optional<Space> here = spaceAtPixel(x, y);
            if (here != pair.first && here != pair.second) continue;
            for (QPoint step : {QPoint(1, 0), QPoint(0, 1)}) {
                const QPoint next = QPoint(x, y) + step;
                if (!inner.contains(next)) continue;
                const std::optional<Space> there = spaceAtPixel(next.x(), next.y());
                if (there && there != here && (there == pair.first || there == pair.second)) {
                    out.push_back({{x, y}, step});
                }
            }
        }
    }
    return out;
}

int shownCrossings(const QImage& image, int ratio, const std::vector<Crossing>& all)
{
    const QRect inner(QPoint(0, 0), boardInnerRect().size());
    int shown = 0;
    for (const Crossing& c : all) {
        bool dark = false;
        for (int d = -kReach + 1; d <= kReach && !dark; ++d) {
            const QPoint p = c.a + c.step * d;
            dark = inner.contains(p) && darkAt(image, ratio, p.x(), p.y());
        }
        shown += dark ? 1 : 0;
    }
    return shown;
}

TEST(Boundaries, EveryPairOfNeighbouringWhiteSpacesShowsItsEdgeAtRatioOneAndTwo)
{
    const std::vector<Pair> pairs = playableNeighbourPairs();
    ASSERT_EQ(pairs.size(), 123u);
    for (int ratio : {1, 2}) {
        const QImage image = renderBoard(ratio);
        for (const Pair& pair : pairs) {
            const std::string what = std::string(nameOf(firstPieceOf(pair.first))) + "|" +
                                     std::string(nameOf(firstPieceOf(pair.second))) +
                                     " at ratio " + std::to_string(ratio);
            const std::vector<Crossing> all = crossings(pair);
            ASSERT_FALSE(all.empty()) << what << ": the two spaces never touch";
            const int shown = shownCrossings(image, ratio, all);
            EXPECT_GE(shown, kShownShare * static_cast<double>(all.size()))
                << what << ": " << shown << " of " << all.size() << " places along the edge show it";
        }
    }
}

}  // namespace
}  // namespace pigmora::ui
