#include "common/board_geometry.h"

#include "common/layout.h"

namespace pigmora::ui {

namespace {

constexpr int kEdge = layout::kSunkenEdge;

// The pieces fill the inner area that the layout leaves inside the edge.
static_assert(layout::kBoardInnerSize.width == kInnerWidth / kTwipsPerPixel &&
              layout::kBoardInnerSize.height == kInnerHeight / kTwipsPerPixel);

}  // namespace

QRect boardInnerRect()
{
    return {QPoint(kEdge, kEdge), QSize(layout::kBoardInnerSize.width, layout::kBoardInnerSize.height)};
}

QRect boardPieceRect(Piece piece)
{
    const Rect& r = info(piece).rect;
    return {kEdge + r.left / kTwipsPerPixel, kEdge + r.top / kTwipsPerPixel, r.width / kTwipsPerPixel,
            r.height / kTwipsPerPixel};
}

std::optional<Piece> boardPieceAt(QPoint point)
{
    // Assistive tools may ask for any point, up to the ends of the int range: it is tested against
    // the inner area before anything is computed from it.
    if (!boardInnerRect().contains(point)) return std::nullopt;
    return pieceAtPixel(point.x() - kEdge, point.y() - kEdge);
}

}  // namespace pigmora::ui
