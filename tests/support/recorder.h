#pragma once

// Stands in for the window: logs every effect and window operation, in order, as text.

#include "game.h"

#include <functional>
#include <string>
#include <vector>

namespace pigmora::test {

using Log = std::vector<std::string>;

// A palette click followed by a click on a piece.
struct Move {
    Piece piece;
    Colour colour;
};

class Recorder final : public PlayEffects, public WindowOps {
public:
    std::vector<std::string> log;
    // Runs inside a dialog, as a dialog button would.
    std::function<void()> onWinDialog;
    std::function<void()> onLoseDialog;
    // Whether the view-refresh calls are logged; most tests care only about effects and state.
    bool logDisplay = false;

    void SoundBeep() override { log.emplace_back("beep"); }
    void ShowWinDialog() override
    {
        log.emplace_back("win dialog");
        if (onWinDialog) onWinDialog();
        log.emplace_back("win dialog closed");
    }
    void ShowLoseDialog(std::string_view finalScore, std::string_view comment) override
    {
        log.push_back("lose dialog " + std::string(finalScore) + " \"" + std::string(comment) + "\"");
        if (onLoseDialog) onLoseDialog();
        log.emplace_back("lose dialog closed");
    }

    void SetHighlightVisible(Colour colour, bool visible) override
    {
        log.push_back(std::string(visible ? "show " : "hide ") + "frame " + colourName(colour));
    }
    void SetBoardAreaVisible(bool visible) override { log.push_back(visible ? "show board" : "hide board"); }
    void SetTitleVisible(bool visible) override { log.push_back(visible ? "show title" : "hide title"); }
    void SetBoardChecked(int boardNumber, bool checked) override
    {
        log.push_back((checked ? "check " : "uncheck ") + std::to_string(boardNumber));
    }
    void SetBusyPointer(bool busy) override { log.push_back(busy ? "hourglass" : "default pointer"); }
    void SetLevelInPlay(Level level) override
    {
        static constexpr const char* kNames[] = {"Normal", "Advanced", "Cheat"};
        if (logDisplay) log.push_back(std::string("level ") + kNames[static_cast<int>(level)]);
    }
    void ShowSpace(Space space) override
    {
        if (logDisplay) log.push_back("show space " + std::string(nameOf(firstPieceOf(space))));
    }
    void ShowScore(std::string_view scoreText) override
    {
        if (logDisplay) log.push_back("show score " + std::string(scoreText));
    }
    void ShowAllPieces() override
    {
        if (logDisplay) log.emplace_back("show all pieces");
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

}  // namespace pigmora::test
