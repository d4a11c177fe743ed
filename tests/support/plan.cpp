// What the system tests play and where they look, read from the board's tables and the window's
// layout numbers, so that no script copies a coordinate or a colouring.
//   plan clicks lose         board 1: pct4 red, pct11 blue, pct20 green around region A's
//                            yellow, then pct12: blocked, a loss at score 3. One line per click,
//                            "x y what name", in pixels of the main window's client area.
//   plan clicks win N        a whole game on board N that ends in a win, the same way
//   plan moves lose          the loss above as an assistive tool plays it: one line per
//                            colouring, "colour<TAB>space name<TAB>score after it"; the blocked
//                            space's line carries the score it stays at
//   plan moves win N [by-colour]
//                            a whole game on board N at the Normal level that ends in a win, in
//                            the board's space order; by colour: pct24 (no point) first, then
//                            colour by colour, so that the palette is seldom touched and the last
//                            line is the 55th point
//   plan pieces N            each piece at the start of board N: "x y R,G,B colour name told",
//                            told the space's name as assistive tools hear it ("Space 3"); x y a
//                            client point where a click reaches it
//   plan layout              "name x y [width height]": where things stand, in pixels of the
//                            client area, and the client area itself on the screen ("client")

#include "board_points.h"
#include "solver.h"
#include "space_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace pigmora;

// A space coloured through one of its pieces.
struct Colouring {
    Piece piece;
    Colour colour;
    Space space() const { return spaceOf(piece); }
};

// Board 1's loss at score 3: region A is yellow, pct12 is blocked by the other three around it.
const std::vector<Colouring> kLoss{{Piece::pct4, Colour::Red},
                                   {Piece::pct11, Colour::Blue},
                                   {Piece::pct20, Colour::Green},
                                   {Piece::pct12, Colour::Red}};

std::optional<std::vector<Colouring>> winningGame(int board, bool byColour)
{
    const std::optional<SpaceColours> plan = completion(startingPosition(board), Rule::Edge);
    if (!plan) return std::nullopt;
    const auto colourOf = [&](Space s) { return (*plan)[static_cast<std::size_t>(index(s))]; };
    std::vector<Colouring> out;
    if (!byColour) {
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space s = spaceAtIndex(i);
            out.push_back({firstPieceOf(s), colourOf(s)});
        }
        return out;
    }
    out.push_back({firstPieceOf(Space::pct24), colourOf(Space::pct24)});
    for (Colour c : kPlayingColours) {
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space s = spaceAtIndex(i);
            if (s != Space::pct24 && colourOf(s) == c) out.push_back({firstPieceOf(s), c});
        }
    }
    return out;
}

void printName(std::string_view name) { std::printf("%.*s", static_cast<int>(name.size()), name.data()); }

void clicks(const std::vector<Colouring>& game)
{
    Colour current = Colour::White;
    const auto click = [](layout::Point p, const char* what, std::string_view name) {
        std::printf("%d %d %s ", p.x, p.y, what);
        printName(name);
        std::printf("\n");
    };
    for (const Colouring& m : game) {
        if (m.colour != current) {
            click(test::paletteCentre(m.colour), "palette", colourName(m.colour));
            current = m.colour;
        }
        click(test::piecePoint(m.piece), "piece", nameOf(m.piece));
    }
}

void moves(const std::vector<Colouring>& game, bool lastIsBlocked)
{
    int score = 0;
    for (std::size_t i = 0; i < game.size(); ++i) {
        const Colouring& m = game[i];
        const bool blocked = lastIsBlocked && i + 1 == game.size();
        if (!blocked && m.space() != Space::pct24) ++score;
        std::printf("%s\t", colourName(m.colour));
        printName(spaceName(m.space()));
        std::printf("\t%d\n", score);
    }
}

void pieces(int board)
{
    const SpaceColours start = startingPosition(board);
    for (const PieceInfo& info : kPieces) {
        const layout::Point p = test::piecePoint(info.piece);
        const Colour c = start[static_cast<std::size_t>(index(spaceOf(info.piece)))];
        const Rgb v = rgb(c);
        std::printf("%d %d %d,%d,%d %s ", p.x, p.y, v.red, v.green, v.blue, colourName(c));
        printName(nameOf(info.piece));
        const std::string_view told = spaceName(spaceOf(info.piece));
        std::printf(" %.*s\n", static_cast<int>(told.size()), told.data());
    }
}

void printLayout()
{
    using layout::kClientOrigin, layout::kClientSize, layout::kBoardInner, layout::kBoardInnerSize;
    using layout::Rect;
    const auto rect = [](const char* name, Rect r) {
        std::printf("%s %d %d %d %d\n", name, r.left, r.top, r.width, r.height);
    };
    // The dialogs' places are given on the screen with the main window at its own place.
    const auto dialog = [&](const char* name, Rect r) {
        rect(name, {r.left - kClientOrigin.x, r.top - kClientOrigin.y, r.width, r.height});
    };
    rect("client", {kClientOrigin.x, kClientOrigin.y, kClientSize.width, kClientSize.height});
    rect("board", layout::kBoardRect);
    rect("inner", {kBoardInner.x, kBoardInner.y, kBoardInnerSize.width, kBoardInnerSize.height});
    rect("title", layout::kTitleRect);
    dialog("win_dialog", layout::kWinDialogRect);
    dialog("lose_dialog", layout::kLoseDialogRect);
    for (Colour c : kPlayingColours) {
        const layout::Point p = test::paletteCentre(c);
        const Rgb v = rgb(c);
        std::printf("palette_%s %d %d %d,%d,%d\n", colourName(c), p.x, p.y, v.red, v.green, v.blue);
    }
}

int usage()
{
    std::fputs("usage: plan clicks lose | plan clicks win <board 1-7>\n"
               "       plan moves lose | plan moves win <board 1-7> [by-colour]\n"
               "       plan pieces <board 1-7> | plan layout\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto board = [&](std::size_t at) {
        const int n = args.size() > at ? std::atoi(args[at].data()) : 0;
        return isBoardNumber(n) ? n : 0;
    };
    if (args.size() == 1 && args[0] == "layout") {
        printLayout();
        return 0;
    }
    if (args.size() == 2 && args[0] == "pieces" && board(1) != 0) {
        pieces(board(1));
        return 0;
    }
    if (args.size() < 2 || (args[0] != "clicks" && args[0] != "moves")) return usage();
    const bool asClicks = args[0] == "clicks";
    if (args.size() == 2 && args[1] == "lose") {
        asClicks ? clicks(kLoss) : moves(kLoss, true);
        return 0;
    }
    const bool byColour = !asClicks && args.size() == 4 && args[3] == "by-colour";
    if (args[1] != "win" || board(2) == 0 || (args.size() != 3 && !byColour)) return usage();
    const auto game = winningGame(board(2), byColour);
    if (!game) return 1;
    asClicks ? clicks(*game) : moves(*game, false);
    return 0;
}
