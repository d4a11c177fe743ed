#include "main_window.h"

#include "board_accessible.h"
#include "board_widget.h"
#include "fonts.h"
#include "help_window.h"
#include "pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace pigmora::ui {

namespace {

// Client-area pixels of the layout the game was made for.
constexpr QSize kClientSize{644, 371};
constexpr QPoint kClientOrigin{50, 47};  // on the screen

constexpr QRect kTitleRect{32, 0, 544, 373};  // reaches 2 pixels below the client area
constexpr QPoint kBoardPos{16, 64};
constexpr QRect kScoreFrame{40, 8, 73, 33};
constexpr QPoint kScoreCaptionPos{48, 16};
constexpr QPoint kScorePos{88, 16};
constexpr int kLabelLine = 13;
constexpr QSize kPaletteBoxSize{49, 33};
constexpr int kPaletteLeft = 168;
constexpr int kPaletteTop = 16;
constexpr int kPaletteStep = 72;
constexpr int kFrameMargin = 8;  // between a highlight frame and its palette box

// Left to right on the strip; also the index of a colour's box and frame.
constexpr std::array kPaletteColours{Colour::Red, Colour::Blue, Colour::Yellow, Colour::Green};

constexpr std::size_t paletteSlot(Colour c)
{
    for (std::size_t i = 0; i < kPaletteColours.size(); ++i) {
        if (kPaletteColours[i] == c) return i;
    }
    return 0;
}

QRect paletteBoxRect(std::size_t slot)
{
    return {QPoint(kPaletteLeft + static_cast<int>(slot) * kPaletteStep, kPaletteTop), kPaletteBoxSize};
}

QRect highlightRect(std::size_t slot)
{
    return paletteBoxRect(slot).adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin);
}

QColor toQColor(Colour c)
{
    const Rgb v = rgb(c);
    return {v.red, v.green, v.blue};
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The window's own surface: the outlines and the labels of the game strip, beneath every box.
class GameStrip : public QWidget {
public:
    explicit GameStrip(QWidget* parent) : QWidget(parent)
    {
        setFont(uiFont(TextSize::Normal));
        scoreLabel_ = new AccessibleLabel(QStringLiteral("Score"), this);
        scoreLabel_->setObjectName(QStringLiteral("lblScore"));
        showScoreLabel();
    }

    void setFrameVisible(std::size_t slot, bool visible)
    {
        if (frames_[slot] == visible) return;
        frames_[slot] = visible;
        update(highlightRect(slot));
    }
    bool frameVisible(std::size_t slot) const { return frames_[slot]; }

    void setScore(const QString& text)
    {
        if (score_ == text) return;
        score_ = text;
        update(kScoreFrame);
        showScoreLabel();
    }

    // Labels size themselves to their text, at least one 13-pixel line high: the layout's line.
    QRect labelRect(QPoint at, const QString& text) const
    {
        const QFontMetrics metrics(font());
        return {at, QSize(metrics.horizontalAdvance(text), std::max(kLabelLine, metrics.height()))};
    }
    QRect scoreRect() const { return labelRect(kScorePos, score_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor ink = palette().color(QPalette::WindowText);
        // Back to front: shpRed, shpBlue, shpYellow, shpGreen, Label1, lblScore, Shape1.
        for (std::size_t slot = 0; slot < frames_.size(); ++slot) {
            if (frames_[slot]) drawOutline(painter, highlightRect(slot), ink);
        }
        painter.setPen(ink);
        const QString caption = QStringLiteral("Score");
        // On the bottom of the line, so a face with a shorter line keeps the layout's baseline.
        painter.drawText(labelRect(kScoreCaptionPos, caption), Qt::AlignLeft | Qt::AlignBottom, caption);
        painter.drawText(scoreRect(), Qt::AlignLeft | Qt::AlignBottom, score_);
        drawOutline(painter, kScoreFrame, ink);
    }

private:
    // The score as assistive tools read it, where it is painted.
    void showScoreLabel()
    {
        scoreLabel_->setText(score_);
        scoreLabel_->setGeometry(scoreRect());
    }

    std::array<bool, 4> frames_{};
    QString score_ = QStringLiteral("0");
    AccessibleLabel* scoreLabel_ = nullptr;
};

// A palette box: the colour inside a sunken edge; a click chooses it. A button, pressed and
// released on it, so that assistive tools can name and press it as well.
class PaletteBox : public QAbstractButton {
public:
    PaletteBox(Colour colour, std::function<void()> onClick, QWidget* parent)
        : QAbstractButton(parent), colour_(colour)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);  // the pointer's, as ever; no keyboard focus
        const QString name = QString::fromLatin1(colourName(colour));
        setAccessibleName(name);
        setAccessibleDescription(QStringLiteral("Choose %1").arg(name.toLower()));
        connect(this, &QAbstractButton::clicked, this, std::move(onClick));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(colour_));
        drawSunkenEdge(painter, rect(), palette());
    }

private:
    Colour colour_;
};

// Menus that draw a mark beside the checked entries only, and nothing beside the others.
class CheckMarksOnly : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item != nullptr &&
            item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
            QStyleOptionMenuItem plain = *item;
            plain.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The title picture, the largest drawing of the first frame, drawn on a thread of its own while
// the window is built and shown.
class TitleDrawing {
public:
    explicit TitleDrawing(qreal ratio)
        : ratio_(ratio), thread_(QThread::create([this] { image_ = titleImage(ratio_); }))
    {
        thread_->start();
    }
    ~TitleDrawing() { thread_->wait(); }
    TitleDrawing(const TitleDrawing&) = delete;
    TitleDrawing& operator=(const TitleDrawing&) = delete;

    qreal ratio() const { return ratio_; }
    QImage take()
    {
        thread_->wait();
        return std::move(image_);
    }

private:
    qreal ratio_;
    QImage image_;  // written by the thread, read once it has finished
    std::unique_ptr<QThread> thread_;
};

// pctTitle: the title picture inside a sunken edge. It takes no clicks, and covers what lies
// beneath it.
class TitleBox : public QWidget {
public:
    TitleBox(std::unique_ptr<TitleDrawing> drawing, QWidget* parent)
        : QWidget(parent), drawing_(std::move(drawing))
    {
        setAccessibleName(QStringLiteral("Pigmora"));
        setAccessibleDescription(QStringLiteral("Select a game board from the Game menu"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Drawn for the surface painted on, which a grab or a rendering may give another density
        // than the screen's.
        const qreal ratio = paintedRatio(painter);
        if (picture_.isNull() || pictureRatio_ != ratio) {
            QImage drawn;
            if (drawing_ && drawing_->ratio() == ratio) drawn = drawing_->take();
            drawing_.reset();
            pictureRatio_ = ratio;
            picture_ = drawn.isNull() ? titlePicture(pictureRatio_) : QPixmap::fromImage(std::move(drawn));
        }
        drawSunkenEdge(painter, rect(), palette());
        painter.drawPixmap(QPoint(2, 2), picture_);
    }

private:
    std::unique_ptr<TitleDrawing> drawing_;  // until the first paint
    QPixmap picture_;
    qreal pictureRatio_ = 0;
};

MainWindow::MainWindow() : game_(*this, *this)
{
    // First of all, so that the picture is ready by the first frame; for the density the window
    // is expected on.
    titleDrawing_ = std::make_unique<TitleDrawing>(devicePixelRatioF());
    setObjectName(QStringLiteral("frmFourColor"));
    setWindowTitle(QStringLiteral("Pigmora"));
    setWindowIcon(pigmora::ui::windowIcon());
    buildMenus();
    buildClientArea();
    refreshCursors();  // for the screen the window is expected on; showing it checks again

    // Without a window manager this puts the client area exactly there; with one, the position
    // is honoured as asked for.
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(kClientOrigin.x(), kClientOrigin.y() - menuHeight, kClientSize.width(),
                kClientSize.height() + menuHeight);
}

MainWindow::~MainWindow()
{
    delete help_.data();
}

void MainWindow::buildMenus()
{
    QMenu* gameMenu = menuBar()->addMenu(QStringLiteral("&Game"));
    QMenu* boardMenu = gameMenu->addMenu(QStringLiteral("&Board"));
    for (int n = 1; n <= kBoardCount; ++n) {
        QAction* entry = boardMenu->addAction(QStringLiteral("&%1").arg(n));
        entry->setObjectName(QStringLiteral("mnuGame%1").arg(n));
        entry->setCheckable(true);
        // The board command writes all seven check marks itself.
        connect(entry, &QAction::triggered, this, [this, n] { game_.StartBoard(n, level_); });
        boardActions_[static_cast<std::size_t>(n - 1)] = entry;
    }

    QMenu* levelMenu = gameMenu->addMenu(QStringLiteral("&Level"));
    const std::array<std::pair<Level, QString>, 3> levels{{
        {Level::Normal, QStringLiteral("&Normal")},
        {Level::Advanced, QStringLiteral("&Advanced")},
        {Level::Cheat, QStringLiteral("&Cheat")},
    }};
    for (const auto& [level, caption] : levels) {
        QAction* entry = levelMenu->addAction(caption);
        // Checkable, but in no exclusive group: that would draw a radio dot, not a check mark.
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this, lv = level] { chooseLevel(lv); });
        levelActions_[static_cast<std::size_t>(level)] = entry;
    }
    levelActions_[0]->setChecked(true);

    // Only the checked entry shows a mark; some styles draw a box beside every checkable one.
    auto* marks = new CheckMarksOnly;
    marks->setParent(this);
    for (QMenu* menu : {gameMenu, boardMenu, levelMenu}) {
        menu->setStyle(marks);
    }

    gameMenu->addSeparator();
    exit_ = gameMenu->addAction(QStringLiteral("E&xit"));
    connect(exit_, &QAction::triggered, this, &MainWindow::endProgram);

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpPlay_ = helpMenu->addAction(QStringLiteral("How to &Play"));
    connect(helpPlay_, &QAction::triggered, this, &MainWindow::showHelp);
}

void MainWindow::buildClientArea()
{
    // Fixed positions and no layout: nothing moves when the window is resized. Siblings made
    // later lie in front, so the boxes are made from the back: pctFColor, pctRed, pctBlue,
    // pctYellow, pctGreen, pctTitle.
    strip_ = new GameStrip(this);
    strip_->setObjectName(QStringLiteral("surface"));
    setCentralWidget(strip_);

    board_ = new BoardWidget(game_.state(), strip_);
    board_->setObjectName(QStringLiteral("pctFColor"));
    board_->move(kBoardPos);
    board_->hide();
    connect(board_, &BoardWidget::pieceClicked, this, [this](Piece p) { game_.ClickPiece(p); });

    for (std::size_t slot = 0; slot < kPaletteColours.size(); ++slot) {
        const Colour colour = kPaletteColours[slot];
        auto* box = new PaletteBox(colour, [this, colour] { game_.ClickPalette(colour); }, strip_);
        box->setObjectName(QStringLiteral("pct%1").arg(QString::fromLatin1(colourName(colour))));
        box->setGeometry(paletteBoxRect(slot));
        palette_[slot] = box;
    }

    title_ = new TitleBox(std::move(titleDrawing_), strip_);
    title_->setObjectName(QStringLiteral("pctTitle"));
    title_->setGeometry(kTitleRect);
}

QWidget* MainWindow::titleWidget() const { return title_; }

HelpWindow* MainWindow::helpWindow() const { return help_.data(); }

QAction* MainWindow::boardAction(int boardNumber) const
{
    return isBoardNumber(boardNumber) ? boardActions_[static_cast<std::size_t>(boardNumber - 1)]
                                      : nullptr;
}

// A new level restarts the game in play on the same board; in the title view it waits for the
// next board.
void MainWindow::chooseLevel(Level level)
{
    // Choosing the checked entry unticks it; the mark stays on the chosen level all the same.
    for (std::size_t i = 0; i < levelActions_.size(); ++i) {
        levelActions_[i]->setChecked(static_cast<Level>(i) == level);
    }
    if (level == level_) return;
    level_ = level;
    if (!board_->isVisibleTo(this)) return;
    for (int n = 1; n <= kBoardCount; ++n) {
        if (boardActions_[static_cast<std::size_t>(n - 1)]->isChecked()) {
            game_.StartBoard(n, level_);
            return;
        }
    }
}

QAction* MainWindow::levelAction(Level level) const
{
    return levelActions_[static_cast<std::size_t>(level)];
}

QRect MainWindow::scoreLabelRect() const { return strip_->scoreRect(); }

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!watchingScreen_ && windowHandle() != nullptr) {
        watchingScreen_ = true;
        // The brushes are drawn for the screen's pixel density.
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { refreshCursors(); });
        refreshCursors();
    }
}

void MainWindow::refreshCursors()
{
    const qreal ratio = devicePixelRatioF();
    if (ratio == cursorRatio_) return;  // drawn for this density already
    cursorRatio_ = ratio;
    const QCursor brush = paletteCursor(ratio);
    for (PaletteBox* box : palette_) {
        box->setCursor(brush);
    }
    board_->setBrushCursor(boardCursor(ratio));
}

void MainWindow::endProgram()
{
    ending_ = true;
    if (help_) {
        help_->close();
    }
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void MainWindow::showHelp()
{
    if (!help_) {
        // No parent: a window of its own that does not stay in front of this one.
        help_ = new HelpWindow(nullptr);
        help_->setWindowIcon(pigmora::ui::windowIcon());
    }
    help_->bringToFront();  // also restores a minimised help window
}

void MainWindow::SoundBeep()
{
    if (ending_) return;
    QApplication::beep();
}

DialogOutcome MainWindow::runWinDialog(const std::function<void()>& onPlayAgain)
{
    return pigmora::ui::runWinDialog(this, onPlayAgain);
}

DialogOutcome MainWindow::runLoseDialog(const QString& finalScore, const QString& comment,
                                        const std::function<void()>& onPlayAgain)
{
    return pigmora::ui::runLoseDialog(this, finalScore, comment, onPlayAgain);
}

void MainWindow::ShowWinDialog()
{
    if (ending_) return;
    // The last space and "55" are on screen behind the dialog.
    strip_->repaint();
    afterDialog(runWinDialog([this] { game_.ReturnToTitle(); }));
}

void MainWindow::ShowLoseDialog(std::string_view finalScore, std::string_view comment)
{
    if (ending_) return;
    strip_->repaint();
    afterDialog(runLoseDialog(fromView(finalScore), fromView(comment),
                              [this] { game_.ReturnToTitle(); }));
}

void MainWindow::afterDialog(DialogOutcome outcome)
{
    switch (outcome) {
    case DialogOutcome::PlayAgain:
        raise();
        activateWindow();
        break;
    case DialogOutcome::Quit: endProgram(); break;
    case DialogOutcome::Dismissed: break;
    }
}

void MainWindow::SetHighlightVisible(Colour colour, bool visible)
{
    if (!isPlayingColour(colour)) return;
    strip_->setFrameVisible(paletteSlot(colour), visible);
}

void MainWindow::SetBoardAreaVisible(bool visible) { board_->setVisible(visible); }

void MainWindow::SetTitleVisible(bool visible) { title_->setVisible(visible); }

void MainWindow::SetBoardChecked(int boardNumber, bool checked)
{
    if (QAction* entry = boardAction(boardNumber)) {
        entry->setChecked(checked);
    }
}

void MainWindow::SetBusyPointer(bool busy)
{
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

void MainWindow::ShowSpace(Space space) { board_->showSpace(space); }

void MainWindow::ShowScore(std::string_view scoreText) { strip_->setScore(fromView(scoreText)); }

void MainWindow::ShowAllPieces() { board_->showAllSpaces(); }

}  // namespace pigmora::ui
