#pragma once

// The strip above the board: the score in its outline, the palette boxes and their highlight
// frames. It lies beneath every other element of the client area.

#include "colour.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>

namespace pigmora::ui {

class AccessibleLabel;

// The window's own surface: the outlines and the labels of the game strip, beneath every box.
class ScoreAndPalette : public QWidget {
    Q_OBJECT
public:
    explicit ScoreAndPalette(QWidget* parent);

    // The highlight frame round the palette box in `slot`.
    void setHighlightVisible(std::size_t slot, bool visible);

    void setScore(const QString& text);
    // Where lblScore stands with its current text.
    QRect scoreRect() const;
    AccessibleLabel& scoreLabel() const { return *scoreLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Labels size themselves to their text, at least one layout line high.
    QRect labelRect(QPoint at, const QString& text) const;
    void showScoreLabel();

    std::array<bool, kPlayingColourCount> highlights_{};  // by palette slot
    QString score_ = QStringLiteral("0");
    AccessibleLabel* scoreLabel_ = nullptr;
};

// A palette box: the colour inside a sunken edge; a click chooses it. A button, pressed and
// released on it, so that assistive tools can name and press it as well.
class PaletteBox : public QAbstractButton {
    Q_OBJECT
public:
    PaletteBox(Colour colour, std::function<void()> onClick, QWidget* parent);

    Colour colour() const { return colour_; }
    // Whether its colour is the chosen one: assistive tools read it as checked. Shown on screen
    // by the highlight frame alone.
    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);

signals:
    void chosenChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colour colour_;
    bool chosen_ = false;
};

}  // namespace pigmora::ui
