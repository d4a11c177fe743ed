/*
 * Paints the score strip and the colour boxes, and keeps an accessible label in step with the
 * painted score. Setters return early on an unchanged value, else store it and ask for a repaint
 * or emit a signal; the paint events only read that state. One rectangle calculation serves both
 * the painted score and its label, so the two coincide.
 */
#include "widgets/score_and_palette.h"

#include "common/fonts.h"
#include "common/layout.h"
#include "common/to_qt.h"
#include "game.h"
#include "pictures/edges.h"
#include "widgets/accessible_label.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace pigmora::ui {

ScoreAndPalette::ScoreAndPalette(QWidget* parent) : QWidget(parent)
{
    // Set before showScoreLabel() runs below, because labelRect() measures the text with this
    // font.
    setFont(uiFont(TextSize::Normal));
    scoreLabel_ = new AccessibleLabel(QStringLiteral("Score"), this);
    scoreLabel_->setObjectName(QStringLiteral("lblScore"));
    scoreLabel_->setNumberRange(0, kWinningScore);
    showScoreLabel();
}

void ScoreAndPalette::setHighlightVisible(std::size_t slot, bool visible)
{
    // The slot is not range-checked here: it must be below kPlayingColourCount.
    if (highlights_[slot] == visible) return;
    highlights_[slot] = visible;
    update(toQRect(layout::highlightRect(slot)));
}

void ScoreAndPalette::setScore(const QString& text)
{
    if (score_ == text) return;
    score_ = text;
    update(toQRect(layout::kScoreFrame));
    // Comes after score_ is assigned, since both the label's text and its width are taken from it.
    showScoreLabel();
}

QRect ScoreAndPalette::labelRect(QPoint at, const QString& text) const
{
    const QFontMetrics metrics(font());
    return {at, QSize(metrics.horizontalAdvance(text), std::max(layout::kLabelLine, metrics.height()))};
}

QRect ScoreAndPalette::scoreRect() const { return labelRect(toQPoint(layout::kScorePos), score_); }

void ScoreAndPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::WindowText);
    // Back to front: shpRed, shpBlue, shpYellow, shpGreen, Label1, lblScore, Shape1.
    for (std::size_t slot = 0; slot < highlights_.size(); ++slot) {
        if (highlights_[slot]) drawOutline(painter, toQRect(layout::highlightRect(slot)), ink);
    }
    painter.setPen(ink);
    const QString caption = QStringLiteral("Score");
    // On the bottom of the line, so a face with a shorter line keeps the layout's baseline.
    painter.drawText(labelRect(toQPoint(layout::kScoreCaptionPos), caption),
                     Qt::AlignLeft | Qt::AlignBottom, caption);
    painter.drawText(scoreRect(), Qt::AlignLeft | Qt::AlignBottom, score_);
    drawOutline(painter, toQRect(layout::kScoreFrame), ink);
}

// The score as assistive tools read it, where it is painted.
void ScoreAndPalette::showScoreLabel()
{
    scoreLabel_->setText(score_);
    scoreLabel_->setGeometry(scoreRect());
}

PaletteBox::PaletteBox(Colour colour, std::function<void()> onClick, QWidget* parent)
    : QAbstractButton(parent), colour_(colour)
{
    // Holds because paintEvent() fills the whole rectangle, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);  // the pointer's, as ever; no keyboard focus
    const QString name = QString::fromLatin1(colourName(colour));
    setAccessibleName(name);
    setAccessibleDescription(QStringLiteral("Choose %1").arg(name.toLower()));
    // With the box itself as context, the connection ends when the box is destroyed.
    connect(this, &QAbstractButton::clicked, this, std::move(onClick));
}

void PaletteBox::setChosen(bool chosen)
{
    // No repaint follows a change, as paintEvent() does not read chosen_.
    if (chosen_ == chosen) return;
    chosen_ = chosen;
    emit chosenChanged();
}

void PaletteBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The fill covers the full rectangle, so the edge has to be drawn after it.
    painter.fillRect(rect(), toQColor(colour_));
    drawSunkenEdge(painter, rect(), palette());
}

}  // namespace pigmora::ui
