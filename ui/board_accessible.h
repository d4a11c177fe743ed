#pragma once

// What assistive tools (screen readers, switch and voice tools, through the platform's
// accessibility bus) are told about the parts of the window that draw themselves: the board's 64
// spaces with their colours and neighbours, the palette boxes with the chosen one checked, and
// texts that the window paints instead of showing a label. Nothing of it runs while no client is
// active beyond a check of QAccessible::isActive().

#include "game.h"

#include <QString>
#include <QWidget>

namespace pigmora::ui {

class BoardWidget;

// Registers the interfaces below with Qt's accessibility; the first call does it, later ones
// nothing. Every widget that needs it calls it when made.
void installAccessibility();

// A space as a person is told it: "Space 17" in reading order, or "Region A".
QString accessibleSpaceName(Space space);

// What a space's description says: its colour, then its neighbours by name, each with its colour
// where it has one, and with `diagonals` also the spaces it meets only at a corner where four
// meet.
QString accessibleSpaceDescription(const GameState& state, Space space, bool diagonals);

// Tells an active accessibility client that a space changed colour, and so did what its
// neighbours and diagonal partners say of it; nothing when none listens.
void notifySpaceChanged(BoardWidget& board, Space space);
// The same for every space at once, after a reset or a new board.
void notifyAllSpacesChanged(BoardWidget& board);

// Tells an active client that a palette box became the chosen one, or stopped being it.
void notifyChosenChanged(QWidget& paletteBox);

// An invisible stand-in for a text that its parent paints itself: assistive tools read its name
// (the caption) and its value (the text; a number also through the value interface, so that a
// reader says "Score, 7" and hears when it changes). It paints nothing and takes no mouse events.
class AccessibleLabel : public QWidget {
    Q_OBJECT
public:
    AccessibleLabel(const QString& caption, QWidget* parent);

    QString text() const { return text_; }
    // Tells an active client of a change.
    void setText(const QString& text);

    // The text is a whole number from lowest to highest.
    void setNumberRange(int lowest, int highest);
    bool hasNumberRange() const { return lowest_ <= highest_; }
    int lowest() const { return lowest_; }
    int highest() const { return highest_; }

private:
    QString text_;
    int lowest_ = 0;
    int highest_ = -1;  // no range
};

}  // namespace pigmora::ui
