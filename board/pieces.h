#pragma once

// The pieces of the board map and their grouping into spaces, written once as the piece table
// below; the Piece and Space enums, the names, the counts and kPieces all follow from it.

#include <array>
#include <cstdint>
#include <string_view>

// The piece table, grouped by space: the playable spaces in the order of their first piece, then
// the fixed regions A to H in the order a starting board paints them. A SPACE or REGION row is the
// first piece of its space and names it; a PIECE row adds a piece to the space above it. Left,
// top, width and height are twips inside the board's inner area; stack 1 lies on top.
//
//          space   piece    left    top  width height  border stack
#define PIGMORA_PLAYABLE_PIECES(SPACE, PIECE) \
    SPACE(  pct1,   pct1,     840,     0,  1455,   255, Sunken,  76) \
    SPACE(  pct2,   pct2,    2280,     0,  1815,   255, Sunken,  75) \
    SPACE(  pct3a,  pct3a,   4080,     0,  2655,   255, Sunken,  74) \
    SPACE(  pct4,   pct4,     360,   240,   495,   375, None,    72) \
    PIECE(  pct4,   pct4a,    360,   600,   255,   495, None,    71) \
    SPACE(  pct5,   pct5,     840,   240,  1095,   375, Sunken,  73) \
    SPACE(  pct6,   pct6,    1200,   600,   735,   735, Sunken,  69) \
    SPACE(  pct6a,  pct6a,   1920,   240,   375,  1095, None,    70) \
    SPACE(  pct6b,  pct6b,    840,  1080,   375,   375, None,    58) \
    PIECE(  pct6b,  pct11,    600,   600,   615,   495, Line,    59) \
    SPACE(  pct7,   pct7,    2280,   240,   735,  1455, Sunken,  68) \
    SPACE(  pct7a,  pct7a,   2520,  1680,   495,   375, None,    67) \
    PIECE(  pct7a,  pct23a,  2520,  2040,   855,   495, None,    42) \
    SPACE(  pct8,   pct8,    3360,   240,   375,   375, None,    65) \
    PIECE(  pct8,   pct8a,   3000,   240,   375,  1095, None,    66) \
    SPACE(  pct9,   pct9,    5880,   600,   495,   495, None,    63) \
    PIECE(  pct9,   pct9a,   4080,   240,  2295,   375, None,    64) \
    SPACE(  pct10,  pct10,   6720,   240,  1095,   615, None,    62) \
    PIECE(  pct10,  pct10a,  6720,   840,   615,   255, None,    60) \
    SPACE(  pct10b, pct10b,  6360,   240,   375,   855, Sunken,  61) \
    SPACE(  pct12,  pct12,    360,  1080,   495,   375, Line,    57) \
    PIECE(  pct12,  pct12a,   600,  1440,   255,   375, None,    56) \
    PIECE(  pct12,  pct12b,   360,  1800,   495,   495, None,    46) \
    SPACE(  pct13,  pct13,   1200,  1320,  1095,   375, Line,    55) \
    SPACE(  pct14,  pct14,   4080,   600,   375,  1095, Line,    54) \
    SPACE(  pct15,  pct15,   4440,   600,   495,  1095, Line,    53) \
    SPACE(  pct16,  pct16,   5400,   600,   495,   495, Line,    52) \
    SPACE(  pct17,  pct17,   5400,  1080,   495,   615, Line,    51) \
    SPACE(  pct18,  pct18,   7320,   840,   735,   375, Line,    49) \
    PIECE(  pct18,  pct19a,  7920,   840,   495,   735, None,    48) \
    SPACE(  pct18a, pct18a,  6360,  1080,  1575,   495, Sunken,  50) \
    SPACE(  pct20,  pct20,    840,  1440,   375,   855, Sunken,  47) \
    SPACE(  pct21,  pct21,   1200,  1680,   615,   615, Sunken,  45) \
    SPACE(  pct22,  pct22,   1560,  2280,   375,   735, None,    44) \
    PIECE(  pct22,  pct22a,  1560,  3000,   375,   855, None,    43) \
    PIECE(  pct22,  pct40a,   840,  3720,   855,   495, Line,    18) \
    PIECE(  pct22,  pct41a,  1680,  3720,   255,   495, None,    17) \
    SPACE(  pct23,  pct23,   3000,  1320,   375,   855, Line,    41) \
    SPACE(  pct24,  pct24,   2520,  2520,   855,   735, Line,    13) \
    SPACE(  pct24a, pct24a,  3360,  1320,   255,  2535, Sunken,  40) \
    SPACE(  pct25,  pct25,   3600,  1320,   495,   975, Line,    39) \
    SPACE(  pct26,  pct26,   4080,  1680,  1815,   375, Line,    38) \
    SPACE(  pct27,  pct27,   5280,  2160,   615,   375, None,    36) \
    PIECE(  pct27,  pct27a,  4080,  1920,  1815,   375, Line,    37) \
    SPACE(  pct28,  pct28,   5880,  1080,   495,   855, Line,    35) \
    SPACE(  pct29,  pct29,   5880,  1920,   495,  2295, Line,    34) \
    SPACE(  pct30,  pct30,   6360,  1560,   375,   975, Line,    33) \
    PIECE(  pct30,  pct31,   6720,  1560,   255,   495, None,    32) \
    SPACE(  pct32,  pct32,   6720,  2040,   255,   495, Line,    31) \
    SPACE(  pct33,  pct33,   6960,  1560,   615,   495, Line,    30) \
    PIECE(  pct33,  pct35,   7560,  1560,   375,  1815, None,    27) \
    SPACE(  pct34,  pct34,   6360,  2520,   615,   495, Sunken,  28) \
    SPACE(  pct34a, pct34a,  6960,  2040,   615,   975, Sunken,  29) \
    SPACE(  pct35a, pct35a,  7080,  3000,   495,   375, Line,    26) \
    PIECE(  pct35a, pct49a,  6720,  3000,   375,  1215, None,     4) \
    SPACE(  pct36,  pct36,   7920,  1560,   495,  1815, Line,    25) \
    SPACE(  pct37,  pct37,    360,  2280,   495,   375, Line,    23) \
    PIECE(  pct37,  pct38,    840,  2280,   495,   975, None,    22) \
    PIECE(  pct37,  pct38a,   360,  3000,   495,  1095, None,    21) \
    SPACE(  pct37a, pct37a,     0,  1800,   375,   855, Line,    24) \
    SPACE(  pct39,  pct39,    840,  3240,   495,   495, Line,    19) \
    SPACE(  pct39a, pct39a,  1320,  2280,   375,  1455, Sunken,  20) \
    SPACE(  pct41,  pct41,   1320,  4200,   975,   255, Line,    16) \
    SPACE(  pct42,  pct42,   1920,  3360,   375,   855, Line,    15) \
    SPACE(  pct43,  pct43,   2280,  3240,  1095,   615, Line,    14) \
    SPACE(  pct44,  pct44,   2280,  3840,  1815,   615, Line,    12) \
    SPACE(  pct45,  pct45,   3600,  2280,   495,   975, Line,    11) \
    SPACE(  pct46,  pct46,   4080,  3840,   855,   375, Line,     8) \
    SPACE(  pct46a, pct46a,  4920,  2640,   495,  1575, None,     9) \
    PIECE(  pct46a, pct46b,  4080,  2280,  1335,   375, Line,    10) \
    SPACE(  pct47,  pct47,   4080,  4200,  2295,   255, Line,     6) \
    SPACE(  pct47a, pct47a,  5400,  2520,   495,  1695, Line,     7) \
    SPACE(  pct48a, pct48a,  6360,  3000,   375,  1215, Sunken,   5) \
    SPACE(  pct49,  pct49,   7080,  3360,   855,   375, Sunken,   3) \
    SPACE(  pct50,  pct50,   6360,  4200,   735,   255, Line,     1)

#define PIGMORA_REGION_PIECES(REGION, PIECE) \
    REGION( A,      pctA,       0,     0,   375,  1815, None,    93) \
    PIECE(  A,      pctA1,    360,  1440,   255,   375, None,    91) \
    PIECE(  A,      pctA2,    360,     0,   495,   255, None,    92) \
    REGION( B,      pctB,    3720,   240,   375,   495, None,    89) \
    PIECE(  B,      pctB1,   3360,   600,   735,   735, None,    90) \
    REGION( C,      pctC,    4920,   600,   495,  1095, Line,    88) \
    REGION( D,      pctD,    7800,   240,   615,   615, None,    86) \
    PIECE(  D,      pctD1,   6720,     0,  1695,   255, None,    87) \
    REGION( E,      pctE,       0,  2640,   375,  1815, None,    85) \
    PIECE(  E,      pctE1,    360,  2640,   495,   375, None,    84) \
    PIECE(  E,      pctE2,      0,  4080,  1335,   375, None,    83) \
    REGION( F,      pctF,    1920,  1680,   615,  1695, None,    82) \
    PIECE(  F,      pctF1,   1800,  1680,   135,   615, None,    81) \
    REGION( G,      pctG,    4080,  2640,   855,  1215, None,    80) \
    PIECE(  G,      pctG1,   3600,  3240,   495,   615, None,    79) \
    REGION( H,      pctH,    7440,  3720,   975,   735, None,    78) \
    PIECE(  H,      pctH1,   7920,  3240,   495,   615, None,    77) \
    PIECE(  H,      pctH2,   7080,  3720,   375,   735, None,     2)

namespace pigmora {

#define PIGMORA_NAME(space, piece, ...) piece,
#define PIGMORA_SPACE_NAME(space, ...) space,
#define PIGMORA_NOTHING(...)
#define PIGMORA_ONE(...) +1

// Every piece, in the order of the piece table.
enum class Piece : std::uint8_t {
    PIGMORA_PLAYABLE_PIECES(PIGMORA_NAME, PIGMORA_NAME)
    PIGMORA_REGION_PIECES(PIGMORA_NAME, PIGMORA_NAME)
};

// The playable spaces, each named after its first piece, then the fixed regions A to H.
enum class Space : std::uint8_t {
    PIGMORA_PLAYABLE_PIECES(PIGMORA_SPACE_NAME, PIGMORA_NOTHING)
    PIGMORA_REGION_PIECES(PIGMORA_SPACE_NAME, PIGMORA_NOTHING)
};

inline constexpr int kPlayablePieceCount = 0 PIGMORA_PLAYABLE_PIECES(PIGMORA_ONE, PIGMORA_ONE);
inline constexpr int kPlayableSpaceCount = 0 PIGMORA_PLAYABLE_PIECES(PIGMORA_ONE, PIGMORA_NOTHING);
inline constexpr int kPieceCount =
    kPlayablePieceCount PIGMORA_REGION_PIECES(PIGMORA_ONE, PIGMORA_ONE);
inline constexpr int kRegionCount = 0 PIGMORA_REGION_PIECES(PIGMORA_ONE, PIGMORA_NOTHING);
inline constexpr int kSpaceCount = kPlayableSpaceCount + kRegionCount;

#undef PIGMORA_NAME
#undef PIGMORA_SPACE_NAME
#undef PIGMORA_ONE

// The board as it was drawn: 93 pieces, 75 of them in 56 playable spaces, 18 in 8 fixed regions.
static_assert(kPieceCount == 93 && kPlayablePieceCount == 75);
static_assert(kPlayableSpaceCount == 56 && kRegionCount == 8);

constexpr int index(Piece p) { return static_cast<int>(p); }
constexpr int index(Space s) { return static_cast<int>(s); }
constexpr Piece pieceAtIndex(int i) { return static_cast<Piece>(i); }
constexpr Space spaceAtIndex(int i) { return static_cast<Space>(i); }

constexpr bool isFixed(Space s) { return index(s) >= kPlayableSpaceCount; }
constexpr bool isPlayable(Space s) { return !isFixed(s); }

// 'A' to 'H' for a fixed region.
constexpr char regionLetter(Space s) { return static_cast<char>('A' + index(s) - kPlayableSpaceCount); }

enum class Border : std::uint8_t {
    Line,    // one black pixel along the inside of all four sides
    Sunken,  // the toolkit's two-pixel sunken edge, the same as the board area's
    None,
};

// Twips inside the board's inner area; covers left <= x < left + width, top <= y < top + height.
struct Rect {
    int left;
    int top;
    int width;
    int height;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr bool contains(int x, int y) const
    {
        return x >= left && x < right() && y >= top && y < bottom();
    }
};

struct PieceInfo {
    Piece piece;
    std::string_view name;
    Space space;
    Rect rect;
    Border border;
    int stack;  // 1 lies on top of all others, 93 at the bottom
};

#define PIGMORA_ROW(space, piece, left, top, width, height, border, stack) \
    {Piece::piece, #piece, Space::space, {left, top, width, height}, Border::border, stack},

// One row per piece, in the order of the piece table.
inline constexpr std::array<PieceInfo, kPieceCount> kPieces{{
    PIGMORA_PLAYABLE_PIECES(PIGMORA_ROW, PIGMORA_ROW)
    PIGMORA_REGION_PIECES(PIGMORA_ROW, PIGMORA_ROW)
}};

#undef PIGMORA_ROW
#undef PIGMORA_NOTHING

constexpr const PieceInfo& info(Piece p) { return kPieces[static_cast<std::size_t>(index(p))]; }
constexpr Space spaceOf(Piece p) { return info(p).space; }
constexpr std::string_view nameOf(Piece p) { return info(p).name; }
constexpr bool isFixed(Piece p) { return isFixed(spaceOf(p)); }

}  // namespace pigmora
