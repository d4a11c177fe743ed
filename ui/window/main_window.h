#pragma once

// frmFourColor: the main window. It owns the one game, shows its state, turns clicks and menu
// commands into the rules' operations and supplies the effects and window operations they call.

#include "dialogs/end_dialogs.h"
#include "game.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <future>

class QAction;

namespace pigmora::ui {

class BoardWidget;
class ChangeAnnouncer;
class HelpWindow;
class PaletteBox;
class ScoreAndPalette;
class TitleBox;

class MainWindow : public QMainWindow, public PlayEffects, public WindowOps {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    Game& game() { return game_; }
    const Game& game() const { return game_; }

    BoardWidget* boardWidget() const { return board_; }
    QWidget* titleWidget() const;
    // Game > Board > n, for n from 1 to 7.
    QAction* boardAction(int boardNumber) const;
    QAction* levelAction(Level level) const;
    QAction* exitAction() const { return exit_; }
    QAction* helpAction() const { return helpPlay_; }
    // Null until How to Play is first chosen.
    HelpWindow* helpWindow() const;
    // Where lblScore stands with its current text, in client-area coordinates.
    QRect scoreLabelRect() const;

    // Game > Exit and the dialogs' refusing buttons: every window closes and the event loop ends.
    void endProgram();
    bool isEnding() const { return ending_; }

    // PlayEffects
    void SoundBeep() override;
    void ShowWinDialog() override;
    void ShowLoseDialog(std::string_view finalScore, std::string_view comment) override;

    // WindowOps
    void SetHighlightVisible(Colour colour, bool visible) override;
    void SetBoardAreaVisible(bool visible) override;
    void SetTitleVisible(bool visible) override;
    void SetBoardChecked(int boardNumber, bool checked) override;
    void SetBusyPointer(bool busy) override;
    void SetLevelInPlay(Level level) override;
    void ShowSpace(Space space) override;
    void ShowScore(std::string_view scoreText) override;
    void ShowAllPieces() override;

protected:
    // The end-of-game dialogs; onPlayAgain runs inside them when the player accepts, and `block`
    // holds this window in the accessibility tree while they are open.
    virtual DialogOutcome runWinDialog(const std::function<void()>& onPlayAgain,
                                       const AccessibleBlock& block);
    virtual DialogOutcome runLoseDialog(const QString& finalScore, const QString& comment,
                                        const std::function<void()>& onPlayAgain,
                                        const AccessibleBlock& block);

    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildClientArea();
    // Runs an end-of-game dialog, which is handed what its accepting button does and how it
    // blocks the accessibility tree behind it.
    using EndDialogRun = std::function<DialogOutcome(const std::function<void()>& onPlayAgain,
                                                     const AccessibleBlock& block)>;
    void showEndDialog(const EndDialogRun& run);
    void afterDialog(DialogOutcome outcome);
    void showHelp();
    void refreshCursors();
    void chooseLevel(Level level);

    Game game_;
    ScoreAndPalette* scoreAndPalette_ = nullptr;
    BoardWidget* board_ = nullptr;
    TitleBox* title_ = nullptr;
    ChangeAnnouncer* announcer_ = nullptr;  // a child of the window
    const AccessibleBlock accessibleBlock_;  // handed to each end-of-game dialog
    std::array<PaletteBox*, kPlayingColourCount> paletteBoxes_{};
    std::array<QAction*, kBoardCount> boardActions_{};
    std::array<QAction*, 3> levelActions_{};
    QAction* exit_ = nullptr;
    QAction* helpPlay_ = nullptr;
    QPointer<HelpWindow> help_;
    Level checkedLevel_ = Level::Normal;  // the checked Level entry; a game keeps the one it began with
    // Set once the program is ending. The dialogs run a nested event loop inside a click of the
    // rules, and a refusing button ends the program from in there: the click still finishes
    // after the loop has returned (the late beep of pct12a and pct12b, a lose dialog's caller),
    // so every effect the rules ask for afterwards is dropped here, not in the rules. The rules
    // themselves survive a reset from inside the dialog because they show only copies.
    bool ending_ = false;
    bool busy_ = false;
    bool watchingScreen_ = false;
    qreal cursorRatio_ = 0;  // the density the brush cursors were drawn for; 0 before the first
    std::future<QImage> titleDrawing_;  // until the title box takes it
};

}  // namespace pigmora::ui
