// The game's rules for the web page: board/ and play/ behind a C interface of plain numbers and
// UTF-8 strings, with the page's side of PlayEffects and WindowOps. Every effect and window
// operation the rules call is written, in order, to a list of events that the page takes after
// each call and plays back (web/page/page.js). The constant data the page draws with comes from
// here too, as one JSON text, so that the page restates none of it.

#include "game.h"
#include "solver.h"
#include "space_names.h"
#include "common/layout.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pigmora::web {
namespace {

// JSON text, built by appending.
class Json {
public:
    Json& raw(std::string_view s)
    {
        text_ += s;
        return *this;
    }
    Json& number(long n)
    {
        text_ += std::to_string(n);
        return *this;
    }
    Json& string(std::string_view s)
    {
        text_ += '"';
        for (char c : s) {
            if (c == '"' || c == '\\') text_ += '\\';
            text_ += c;
        }
        text_ += '"';
        return *this;
    }
    Json& rect(const layout::Rect& r)
    {
        return raw("[").number(r.left).raw(",").number(r.top).raw(",").number(r.width).raw(",")
            .number(r.height).raw("]");
    }
    void clear() { text_.clear(); }
    bool empty() const { return text_.empty(); }
    const char* c_str() const { return text_.c_str(); }

private:
    std::string text_;
};

// The page's side of the rules. A dialog cannot hold the click here as the desktop's nested
// loop does; it is an event like the others, and the page defers what follows it (apply() in
// page.js).
class PageSide final : public PlayEffects, public WindowOps {
public:
    void SoundBeep() override { event("beep"); }
    void ShowWinDialog() override { event("win"); }
    void ShowLoseDialog(std::string_view finalScore, std::string_view comment) override
    {
        open("lose").raw(",").string(finalScore).raw(",").string(comment).raw("]");
    }
    void SetHighlightVisible(Colour colour, bool visible) override
    {
        open("highlight").raw(",").number(static_cast<int>(colour)).raw(visible ? ",1]" : ",0]");
    }
    void SetBoardAreaVisible(bool visible) override { flag("board", visible); }
    void SetTitleVisible(bool visible) override { flag("title", visible); }
    void SetBoardChecked(int boardNumber, bool checked) override
    {
        open("checked").raw(",").number(boardNumber).raw(checked ? ",1]" : ",0]");
    }
    void SetBusyPointer(bool busy) override { flag("busy", busy); }
    void SetLevelInPlay(Level level) override
    {
        open("level").raw(",").number(static_cast<int>(level)).raw("]");
    }
    void ShowSpace(Space space) override { open("space").raw(",").number(index(space)).raw("]"); }
    void ShowScore(std::string_view scoreText) override
    {
        open("score").raw(",").string(scoreText).raw("]");
    }
    void ShowAllPieces() override { event("all"); }

    // The events since the last call, as a JSON array.
    const char* take()
    {
        taken_.clear();
        taken_.raw("[").raw(pending_.empty() ? "" : pending_.c_str()).raw("]");
        pending_.clear();
        return taken_.c_str();
    }

private:
    Json& open(std::string_view kind)
    {
        if (!pending_.empty()) pending_.raw(",");
        return pending_.raw("[").string(kind);
    }
    void event(std::string_view kind) { open(kind).raw("]"); }
    void flag(std::string_view kind, bool on) { open(kind).raw(on ? ",1]" : ",0]"); }

    Json pending_;
    Json taken_;
};

PageSide side;
Game* game = nullptr;
std::array<Colour, kSpaceCount> scratch{};  // the page writes a position here for canComplete
Json text;                                 // the last string handed out

std::string lower(std::string_view s)
{
    std::string out{s};
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// In reading order, each with its colour where it has one, as the desktop tells them.
std::string spaceList(std::vector<Space> spaces)
{
    std::sort(spaces.begin(), spaces.end(),
              [](Space a, Space b) { return readingCorner(a).before(readingCorner(b)); });
    std::string out;
    for (Space s : spaces) {
        if (!out.empty()) out += ", ";
        out += spaceName(s);
        const Colour c = game->state().colourOf(s);
        if (c != Colour::White) out += " (" + lower(colourName(c)) + ")";
    }
    return out;
}

void appendBoardData(Json& j)
{
    j.raw("\"colours\":[");
    for (int c = 0; c < kColourCount; ++c) {
        const Rgb v = kColourRgb[static_cast<std::size_t>(c)];
        j.raw(c ? ",[" : "[").number(v.red).raw(",").number(v.green).raw(",").number(v.blue).raw("]");
    }
    j.raw("],\"colourNames\":[");
    for (int c = 0; c < kColourCount; ++c) {
        j.raw(c ? "," : "").string(colourName(static_cast<Colour>(c)));
    }
    j.raw("],\"playingColours\":[");
    for (std::size_t i = 0; i < kPlayingColours.size(); ++i) {
        j.raw(i ? "," : "").number(static_cast<int>(kPlayingColours[i]));
    }
    // Each piece: name, space, rectangle in board pixels, border (0 none, 1 line, 2 sunken).
    j.raw("],\"pieces\":[");
    for (int i = 0; i < kPieceCount; ++i) {
        const PieceInfo& p = info(pieceAtIndex(i));
        const int border = p.border == Border::Line ? 1 : p.border == Border::Sunken ? 2 : 0;
        j.raw(i ? ",[" : "[").string(p.name).raw(",").number(index(p.space)).raw(",")
            .rect({p.rect.left / kTwipsPerPixel, p.rect.top / kTwipsPerPixel,
                   p.rect.width / kTwipsPerPixel, p.rect.height / kTwipsPerPixel})
            .raw(",").number(border).raw("]");
    }
    j.raw("],\"stackOrder\":[");  // top first
    for (std::size_t i = 0; i < kStackOrder.size(); ++i) j.raw(i ? "," : "").number(index(kStackOrder[i]));
    j.raw("],\"spaces\":[");
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        j.raw(i ? ",[" : "[").string(spaceName(s)).raw(",").number(isFixed(s) ? 1 : 0).raw(",")
            .number(index(firstPieceOf(s))).raw("]");
    }
    j.raw("],\"readingOrder\":[");
    std::vector<Space> order;
    for (int i = 0; i < kSpaceCount; ++i) order.push_back(spaceAtIndex(i));
    std::stable_sort(order.begin(), order.end(), [](Space a, Space b) {
        if (isFixed(a) != isFixed(b)) return isPlayable(a);
        return isPlayable(a) ? readingNumber(a) < readingNumber(b) : index(a) < index(b);
    });
    for (std::size_t i = 0; i < order.size(); ++i) j.raw(i ? "," : "").number(index(order[i]));
    // Whose descriptions a colouring changes: the spaces next to each, and diagonal to it.
    j.raw("],\"neighbours\":[");
    for (int i = 0; i < kSpaceCount; ++i) {
        j.raw(i ? ",[" : "[");
        const std::vector<Space> next = spacesNextTo(spaceAtIndex(i));
        for (std::size_t k = 0; k < next.size(); ++k) j.raw(k ? "," : "").number(index(next[k]));
        j.raw("]");
    }
    j.raw("],\"diagonals\":[");
    for (int i = 0; i < kSpaceCount; ++i) {
        j.raw(i ? ",[" : "[");
        const auto partners = diagonalPartnersOf(spaceAtIndex(i));
        for (std::size_t k = 0; k < partners.size(); ++k) j.raw(k ? "," : "").number(index(partners[k]));
        j.raw("]");
    }
    j.raw("],\"boardCount\":").number(kBoardCount);
    j.raw(",\"winningScore\":").number(kWinningScore);
}

void appendLayout(Json& j)
{
    using namespace layout;
    j.raw(",\"layout\":{\"client\":[").number(kClientSize.width).raw(",").number(kClientSize.height)
        .raw("],\"clientOrigin\":[").number(kClientOrigin.x).raw(",").number(kClientOrigin.y)
        .raw("],\"sunkenEdge\":").number(kSunkenEdge)
        .raw(",\"title\":").rect(kTitleRect)
        .raw(",\"board\":").rect(kBoardRect)
        .raw(",\"scoreFrame\":").rect(kScoreFrame)
        .raw(",\"scoreCaption\":[").number(kScoreCaptionPos.x).raw(",").number(kScoreCaptionPos.y)
        .raw("],\"score\":[").number(kScorePos.x).raw(",").number(kScorePos.y)
        .raw("],\"labelLine\":").number(kLabelLine)
        .raw(",\"palette\":[");
    for (std::size_t slot = 0; slot < kPlayingColours.size(); ++slot) {
        j.raw(slot ? "," : "").rect(paletteBoxRect(slot));
    }
    j.raw("],\"highlights\":[");
    for (std::size_t slot = 0; slot < kPlayingColours.size(); ++slot) {
        j.raw(slot ? "," : "").rect(highlightRect(slot));
    }
    j.raw("],\"winDialog\":").rect(kWinDialogRect)
        .raw(",\"loseDialog\":").rect(kLoseDialogRect)
        .raw(",\"helpWindow\":").rect(kHelpWindowRect)
        .raw(",\"boardPictureDots\":[");
    for (std::size_t i = 0; i < kBoardPictureDots.size(); ++i) j.raw(i ? "," : "").number(kBoardPictureDots[i]);
    j.raw("]}");
}

}  // namespace
}  // namespace pigmora::web

using namespace pigmora;
using namespace pigmora::web;

extern "C" {

// A fresh game, as at program start; the events of the last game are dropped.
EMSCRIPTEN_KEEPALIVE void pg_init()
{
    delete game;
    game = new Game(side, side);
    side.take();
}

EMSCRIPTEN_KEEPALIVE void pg_click_palette(int colour)
{
    if (colour >= 1 && colour < kColourCount) game->ClickPalette(static_cast<Colour>(colour));
}

EMSCRIPTEN_KEEPALIVE void pg_click_piece(int piece)
{
    if (piece >= 0 && piece < kPieceCount) game->ClickPiece(pieceAtIndex(piece));
}

EMSCRIPTEN_KEEPALIVE void pg_start_board(int boardNumber, int level)
{
    if (level < 0 || level > static_cast<int>(Level::Cheat)) return;
    game->StartBoard(boardNumber, static_cast<Level>(level));
}

EMSCRIPTEN_KEEPALIVE void pg_return_to_title() { game->ReturnToTitle(); }

EMSCRIPTEN_KEEPALIVE const char* pg_take_events() { return side.take(); }

EMSCRIPTEN_KEEPALIVE int pg_piece_colour(int piece)
{
    if (piece < 0 || piece >= kPieceCount) return -1;
    return static_cast<int>(game->state().colourOf(pieceAtIndex(piece)));
}

EMSCRIPTEN_KEEPALIVE int pg_current_colour() { return static_cast<int>(game->state().currentColour); }

EMSCRIPTEN_KEEPALIVE const char* pg_score_text() { return game->state().scoreText.c_str(); }

// The topmost piece at a pixel of the board's inner area, or -1.
EMSCRIPTEN_KEEPALIVE int pg_piece_at(int x, int y)
{
    if (x < 0 || y < 0 || x >= layout::kBoardInnerSize.width || y >= layout::kBoardInnerSize.height)
        return -1;
    const auto piece = pieceAtPixel(x, y);
    return piece ? index(*piece) : -1;
}

// What a screen reader is told of a space: its colour, then its neighbours with theirs, and at
// Advanced its diagonal partners.
EMSCRIPTEN_KEEPALIVE const char* pg_space_description(int space, int diagonals)
{
    text.clear();
    if (space < 0 || space >= kSpaceCount) return text.c_str();
    const Space s = spaceAtIndex(space);
    std::string out = std::string(colourName(game->state().colourOf(s))) + ". Next to " +
                      spaceList(spacesNextTo(s)) + ".";
    if (diagonals) {
        const auto partners = diagonalPartnersOf(s);
        if (!partners.empty()) {
            out += " Diagonal to " + spaceList({partners.begin(), partners.end()}) + ".";
        }
    }
    text.raw(out);
    return text.c_str();
}

// 64 bytes, one colour per space, for pg_can_complete.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pg_position() { return reinterpret_cast<std::uint8_t*>(scratch.data()); }

// Whether the position in pg_position() can be completed: 1 or 0, and -1 for a byte that is no
// colour.
EMSCRIPTEN_KEEPALIVE int pg_can_complete(int diagonal)
{
    for (Colour c : scratch) {
        if (static_cast<int>(c) >= kColourCount) return -1;
    }
    return canComplete(scratch, diagonal ? Rule::EdgeAndDiagonal : Rule::Edge) ? 1 : 0;
}

// The constant data: colours, pieces, spaces, names, layout.
EMSCRIPTEN_KEEPALIVE const char* pg_data()
{
    static Json data;
    if (data.empty()) {
        data.raw("{");
        appendBoardData(data);
        appendLayout(data);
        data.raw("}");
    }
    return data.c_str();
}

}  // extern "C"
