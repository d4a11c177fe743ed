#pragma once

// What assistive tools (screen readers, through the platform's accessibility bus) are told about
// the parts of the window that draw themselves: the board's 64 spaces with their colours, and
// texts that the window paints instead of showing a label.

#include "board.h"

#include <QString>
#include <QWidget>

namespace pigmora::ui {

class BoardWidget;

// Registers the interfaces below with Qt's accessibility; the first call does it, later ones
// nothing. Every widget that needs it calls it when made.
void installAccessibility();

// A space as assistive tools name it: the space's own name ("pct12") or "Region A".
QString accessibleSpaceName(Space space);

// Tells an active accessibility client that a space changed colour; nothing when none listens.
void notifySpaceChanged(BoardWidget& board, Space space);

// An invisible stand-in for a text that its parent paints itself: assistive tools read its name
// (the caption) and its value (the text). It paints nothing and takes no mouse events.
class AccessibleLabel : public QWidget {
    Q_OBJECT
public:
    AccessibleLabel(const QString& caption, QWidget* parent);

    QString text() const { return text_; }
    // Tells an active client of a change.
    void setText(const QString& text);

private:
    QString text_;
};

}  // namespace pigmora::ui
