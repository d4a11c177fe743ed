#include "window/main_window.h"

#include "a11y/accessible_tree.h"
#include "a11y/change_announcer.h"
#include "a11y/modal_block.h"
#include "common/layout.h"
#include "common/to_qt.h"
#include "desktop/beep.h"
#include "dialogs/help_window.h"
#include "dialogs/modal_guard.h"
#include "pictures/pictures.h"
#include "widgets/accessible_label.h"
#include "widgets/board_widget.h"
#include "widgets/menu_style.h"
#include "widgets/score_and_palette.h"
#include "widgets/title_box.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <cstddef>
#include <memory>
#include <utility>

namespace pigmora::ui {

MainWindow::MainWindow()
    : game_(*this, *this),
      // Nothing behind an end-of-game dialog can be pressed through the tree while it is open.
      accessibleBlock_([](QMainWindow& window) { return std::make_shared<ModalBlock>(window); })
{
    installAccessibility();
    // First of all, so that the picture is ready by the first frame; for the density the window
    // is expected on.
    titleDrawing_ = drawTitleInBackground(devicePixelRatioF());
    setObjectName(QStringLiteral("frmFourColor"));
    setWindowTitle(QStringLiteral("Pigmora"));
    setWindowIcon(pigmora::ui::windowIcon());
    buildMenus();
    buildClientArea();
    refreshCursors();  // for the screen the window is expected on; showing it checks again

    // Without a window manager this puts the client area exactly there; with one, the position
    // is honoured as asked for.
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(layout::kClientOrigin.x, layout::kClientOrigin.y - menuHeight,
                layout::kClientSize.width, layout::kClientSize.height + menuHeight);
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
        connect(entry, &QAction::triggered, this, [this, n] { game_.StartBoard(n, checkedLevel_); });
        boardActions_[static_cast<std::size_t>(n - 1)] = entry;
    }

    QMenu* levelMenu = gameMenu->addMenu(QStringLiteral("&Level"));
    auto* levelGroup = new QActionGroup(this);  // exclusive: the mark stays on the chosen level
    const std::array<std::pair<Level, QString>, 3> levels{{
        {Level::Normal, QStringLiteral("&Normal")},
        {Level::Advanced, QStringLiteral("&Advanced")},
        {Level::Cheat, QStringLiteral("&Cheat")},
    }};
    for (const auto& [level, caption] : levels) {
        QAction* entry = levelMenu->addAction(caption);
        entry->setCheckable(true);
        levelGroup->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, lv = level] { chooseLevel(lv); });
        levelActions_[static_cast<std::size_t>(level)] = entry;
    }
    levelActions_[0]->setChecked(true);

    // Only the checked entry shows a mark, and a check mark at that, also in the level group.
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
    scoreAndPalette_ = new ScoreAndPalette(this);
    scoreAndPalette_->setObjectName(QStringLiteral("surface"));
    setCentralWidget(scoreAndPalette_);

    board_ = new BoardWidget(game_.state(), scoreAndPalette_);
    board_->setObjectName(QStringLiteral("pctFColor"));
    board_->move(toQPoint(layout::kBoardRect.topLeft()));
    board_->hide();
    connect(board_, &BoardWidget::pieceClicked, this, [this](Piece p) { game_.ClickPiece(p); });
    announcer_ = new ChangeAnnouncer(*this);
    announcer_->watch(*board_);
    announcer_->watchScore(scoreAndPalette_->scoreLabel());

    for (std::size_t slot = 0; slot < kPlayingColours.size(); ++slot) {
        const Colour colour = kPlayingColours[slot];
        auto* box = new PaletteBox(colour, [this, colour] { game_.ClickPalette(colour); }, scoreAndPalette_);
        box->setObjectName(QStringLiteral("pct%1").arg(QString::fromLatin1(colourName(colour))));
        box->setGeometry(toQRect(layout::paletteBoxRect(slot)));
        paletteBoxes_[slot] = box;
        announcer_->watch(*box);
    }

    title_ = new TitleBox(std::move(titleDrawing_), devicePixelRatioF(), scoreAndPalette_);
    title_->setObjectName(QStringLiteral("pctTitle"));
    title_->setGeometry(toQRect(layout::kTitleRect));
    announcer_->watchViews(*title_, *board_);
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
    if (level == checkedLevel_) return;
    checkedLevel_ = level;
    if (!board_->isVisibleTo(this)) return;
    for (int n = 1; n <= kBoardCount; ++n) {
        if (boardActions_[static_cast<std::size_t>(n - 1)]->isChecked()) {
            game_.StartBoard(n, checkedLevel_);
            return;
        }
    }
}

QAction* MainWindow::levelAction(Level level) const
{
    return levelActions_[static_cast<std::size_t>(level)];
}

QRect MainWindow::scoreLabelRect() const { return scoreAndPalette_->scoreRect(); }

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
    for (PaletteBox* box : paletteBoxes_) {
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

// Every effect below checks ending_: see its comment in the header.
void MainWindow::SoundBeep()
{
    if (ending_) return;
    systemBeep();
}

DialogOutcome MainWindow::runWinDialog(const std::function<void()>& onPlayAgain,
                                       const AccessibleBlock& block)
{
    return pigmora::ui::runWinDialog(this, onPlayAgain, block);
}

DialogOutcome MainWindow::runLoseDialog(const QString& finalScore, const QString& comment,
                                        const std::function<void()>& onPlayAgain,
                                        const AccessibleBlock& block)
{
    return pigmora::ui::runLoseDialog(this, finalScore, comment, onPlayAgain, block);
}

void MainWindow::ShowWinDialog()
{
    showEndDialog([this](const std::function<void()>& onPlayAgain, const AccessibleBlock& block) {
        return runWinDialog(onPlayAgain, block);
    });
}

void MainWindow::ShowLoseDialog(std::string_view finalScore, std::string_view comment)
{
    showEndDialog([this, finalScore, comment](const std::function<void()>& onPlayAgain,
                                              const AccessibleBlock& block) {
        return runLoseDialog(toQString(finalScore), toQString(comment), onPlayAgain, block);
    });
}

void MainWindow::showEndDialog(const EndDialogRun& run)
{
    if (ending_) return;
    // The last space and the score are on screen behind the dialog, and told before it.
    scoreAndPalette_->repaint();
    announcer_->tellPending();
    // The dialog is modal for the mouse, the keys and the accessibility tree alike while it is
    // open (dialogs/modal_guard.h).
    afterDialog(run([this] { game_.ReturnToTitle(); }, accessibleBlock_));
}

void MainWindow::afterDialog(DialogOutcome outcome)
{
    switch (outcome) {
    case DialogOutcome::PlayAgain: ModalGuard::mainGoesOn(*this); break;
    case DialogOutcome::Quit: endProgram(); break;
    case DialogOutcome::Dismissed: break;
    }
}

void MainWindow::SetHighlightVisible(Colour colour, bool visible)
{
    if (!isPlayingColour(colour)) return;
    scoreAndPalette_->setHighlightVisible(layout::paletteSlot(colour), visible);
    paletteBoxes_[layout::paletteSlot(colour)]->setChosen(visible);
}

void MainWindow::SetBoardAreaVisible(bool visible) { board_->setVisible(visible); }

void MainWindow::SetTitleVisible(bool visible) { title_->setVisible(visible); }

void MainWindow::SetBoardChecked(int boardNumber, bool checked)
{
    if (QAction* entry = boardAction(boardNumber)) {
        entry->setChecked(checked);
    }
    // The board command marks the board it shows.
    if (checked) announcer_->boardShown(boardNumber);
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

void MainWindow::ShowScore(std::string_view scoreText) { scoreAndPalette_->setScore(toQString(scoreText)); }

void MainWindow::SetLevelInPlay(Level level)
{
    board_->setDiagonalPartnersTold(level == Level::Advanced);
}

void MainWindow::ShowAllPieces() { board_->showAllSpaces(); }

}  // namespace pigmora::ui
