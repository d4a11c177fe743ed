// The native side of the web page's differential test (tests/web/rules_differential.mjs): the
// same rules, driven directly, print what they did so that the WebAssembly build's account can be
// compared with it line by line.
//
//   pigmora_rules_trace play      reads commands, one a line, and prints one line for each:
//                                   board <n> <level>   palette <colour>   piece <index>
//                                 as "<command> | <effects> | <score> | <93 piece colours>",
//                                 the effects being beep, win and lose:<score>:<comment> in order;
//                                 an end-of-game dialog is accepted, as by "Yes"
//   pigmora_rules_trace winning <board> <level>
//                                 prints a trace that wins the board at the level
//   pigmora_rules_trace positions <per board and rule>
//                                 prints the solver bench's positions, one a line: the rule
//                                 (0 edge, 1 diagonal), 64 space colours, and whether it can be
//                                 completed (0 or 1)

#include "game.h"
#include "solver.h"
#include "solver_positions.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace pigmora {
namespace {

class Recorder final : public PlayEffects, public NullWindowOps {
public:
    Game* game = nullptr;
    std::string effects;

    void SoundBeep() override { add("beep"); }
    void ShowWinDialog() override
    {
        add("win");
        game->ReturnToTitle();
    }
    void ShowLoseDialog(std::string_view finalScore, std::string_view comment) override
    {
        add("lose:" + std::string(finalScore) + ":" + std::string(comment));
        game->ReturnToTitle();
    }

private:
    void add(const std::string& e) { effects += (effects.empty() ? "" : " ") + e; }
};

int play()
{
    Recorder recorder;
    Game game(recorder, recorder);
    recorder.game = &game;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        int a = 0;
        int b = 0;
        in >> command >> a;
        recorder.effects.clear();
        if (command == "board") {
            in >> b;
            game.StartBoard(a, static_cast<Level>(b));
        } else if (command == "palette") {
            game.ClickPalette(static_cast<Colour>(a));
        } else if (command == "piece") {
            game.ClickPiece(pieceAtIndex(a));
        } else {
            std::fprintf(stderr, "not a command: %s\n", line.c_str());
            return 2;
        }
        std::string colours;
        for (int i = 0; i < kPieceCount; ++i) {
            colours += static_cast<char>('0' + static_cast<int>(game.state().colourOf(pieceAtIndex(i))));
        }
        std::printf("%s | %s | %s | %s\n", line.c_str(), recorder.effects.c_str(),
                    game.state().scoreText.c_str(), colours.c_str());
    }
    return 0;
}

int winning(int board, int level)
{
    const Rule rule = level == static_cast<int>(Level::Advanced) ? Rule::EdgeAndDiagonal : Rule::Edge;
    const std::optional<SpaceColours> done = rule == Rule::Edge
                                                 ? completion(startingPosition(board), rule)
                                                 : bestColouring(startingPosition(board), rule);
    if (!done) return 1;
    std::printf("board %d %d\n", board, level);
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        const Colour c = (*done)[static_cast<std::size_t>(i)];
        if (c == Colour::White) continue;
        std::printf("palette %d\npiece %d\n", static_cast<int>(c),
                    index(firstPieceOf(spaceAtIndex(i))));
    }
    return 0;
}

int positions(int perBoardAndRule)
{
    for (const bench::Positions& p : bench::makePositions(perBoardAndRule)) {
        for (const SpaceColours& c : p.colours) {
            std::string line = p.rule == Rule::Edge ? "0 " : "1 ";
            for (Colour colour : c) line += static_cast<char>('0' + static_cast<int>(colour));
            std::printf("%s %d\n", line.c_str(), canComplete(c, p.rule) ? 1 : 0);
        }
    }
    return 0;
}

}  // namespace
}  // namespace pigmora

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "play" && argc == 2) return pigmora::play();
    if (mode == "winning" && argc == 4) return pigmora::winning(std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode == "positions" && argc == 3) return pigmora::positions(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: pigmora_rules_trace play | winning <board> <level> | positions <n>\n");
    return 2;
}
