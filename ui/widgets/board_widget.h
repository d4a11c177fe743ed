#pragma once

// The board area: the sunken box with the board picture and the 93 pieces, all drawn on one
// surface in stack order. Clicks go through the board's hit test (common/board_geometry.h).

#include "game.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QWidget>

#include <optional>

namespace pigmora::ui {

class BoardWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardWidget(const GameState& state, QWidget* parent = nullptr);

    const GameState& state() const { return state_; }

    // Repaints just the pieces of one space, or all of them, and says so.
    void showSpace(Space space);
    void showAllSpaces();

    void setBrushCursor(const QCursor& cursor);

    // A press by an assistive tool: a click on the space. A screen reader that doubts whether
    // its click landed presses the space as well, and its click may arrive late: a press and a
    // click of the same space close together count once, whichever comes first.
    void pressSpace(Space space);

    // Whether the spaces' accessible descriptions also name their diagonal partners: at the
    // level that keeps them apart. Clients hear of it with the next change of the board.
    void setDiagonalPartnersTold(bool told) { diagonalPartnersTold_ = told; }
    bool diagonalPartnersTold() const { return diagonalPartnersTold_; }

signals:
    void pieceClicked(pigmora::Piece piece);
    void spaceShown(pigmora::Space space);
    void allSpacesShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void updatePointer(QPoint pos);
    // Whether this activation of the space is the other half of one that has just counted.
    bool echoesLast(Space space, bool pressed);

    const GameState& state_;
    QCursor brush_;
    std::optional<bool> overPiece_;   // which pointer is set; unset until the mouse is seen
    std::optional<Piece> pressed_;    // the piece a left press started on
    bool diagonalPartnersTold_ = false;
    std::optional<Space> lastSpace_;  // the last activation that counted, and how it came
    bool lastPressed_ = false;
    QElapsedTimer lastAt_;
};

}  // namespace pigmora::ui
