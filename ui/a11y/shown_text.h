#pragma once

// A text a reader puts on its review line and braille line for an element that paints no text of
// its own: "Space 17 red", "Score 12". Readers read such a text afresh at each look, but only as
// far as it reached when they first took it, so it keeps one length whatever it says: it is
// padded at the end with blanks to the longest it can be. It is read, never edited or selected,
// and no character of it lies at any point of the screen; each character's box is the element's.

#include <QAccessible>
#include <QRect>
#include <QString>

namespace pigmora::ui {

// `text` padded at the end to `length` characters.
QString padToLength(const QString& text, qsizetype length);

class ShownText : public QAccessibleTextInterface {
public:
    // The whole text, always of one length.
    virtual QString shownText() const = 0;
    // Where the element is, in screen coordinates.
    virtual QRect shownBox() const = 0;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint&) const override { return -1; }
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void selection(int, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
};

}  // namespace pigmora::ui
