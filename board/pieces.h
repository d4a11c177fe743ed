#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pigmora {

// Every piece of the board map, in the order of the piece table below.
enum class Piece : std::uint8_t {
    pct1, pct2, pct3a, pct4, pct4a, pct5, pct6, pct6a,
    pct6b, pct11, pct7, pct7a, pct23a, pct8, pct8a, pct9,
    pct9a, pct10, pct10a, pct10b, pct12, pct12a, pct12b, pct13,
    pct14, pct15, pct16, pct17, pct18, pct19a, pct18a, pct20,
    pct21, pct22, pct22a, pct40a, pct41a, pct23, pct24, pct24a,
    pct25, pct26, pct27, pct27a, pct28, pct29, pct30, pct31,
    pct32, pct33, pct35, pct34, pct34a, pct35a, pct49a, pct36,
    pct37, pct38, pct38a, pct37a, pct39, pct39a, pct41, pct42,
    pct43, pct44, pct45, pct46, pct46a, pct46b, pct47, pct47a,
    pct48a, pct49, pct50, pctA, pctA1, pctA2, pctB, pctB1,
    pctC, pctD, pctD1, pctE, pctE1, pctE2, pctF, pctF1,
    pctG, pctG1, pctH, pctH1, pctH2
};

// The 56 playable spaces, each named after its first piece, then the fixed regions A to H.
enum class Space : std::uint8_t {
    pct1, pct2, pct3a, pct4, pct5, pct6, pct6a, pct6b,
    pct7, pct7a, pct8, pct9, pct10, pct10b, pct12, pct13,
    pct14, pct15, pct16, pct17, pct18, pct18a, pct20, pct21,
    pct22, pct23, pct24, pct24a, pct25, pct26, pct27, pct28,
    pct29, pct30, pct32, pct33, pct34, pct34a, pct35a, pct36,
    pct37, pct37a, pct39, pct39a, pct41, pct42, pct43, pct44,
    pct45, pct46, pct46a, pct47, pct47a, pct48a, pct49, pct50,
    A, B, C, D, E, F, G, H
};

inline constexpr int kPieceCount = 93;
inline constexpr int kSpaceCount = 64;
inline constexpr int kPlayableSpaceCount = 56;
inline constexpr int kPlayablePieceCount = 75;
inline constexpr int kRegionCount = 8;

constexpr int index(Piece p) { return static_cast<int>(p); }
constexpr int index(Space s) { return static_cast<int>(s); }
constexpr Piece pieceAtIndex(int i) { return static_cast<Piece>(i); }
constexpr Space spaceAtIndex(int i) { return static_cast<Space>(i); }

constexpr bool isFixed(Space s) { return index(s) >= kPlayableSpaceCount; }
constexpr bool isPlayable(Space s) { return !isFixed(s); }

// 'A' to 'H' for a fixed region.
constexpr char regionLetter(Space s) { return static_cast<char>('A' + index(s) - kPlayableSpaceCount); }
constexpr Space regionSpace(char letter) { return spaceAtIndex(kPlayableSpaceCount + (letter - 'A')); }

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

// Grouped by space: the playable spaces in the order of their first piece, then the regions.
inline constexpr std::array<PieceInfo, kPieceCount> kPieces = [] {
    using P = Piece;
    using S = Space;
    using B = Border;
    return std::array<PieceInfo, kPieceCount>{{
        // piece     name       space      left    top  width height  border    stack
        {P::pct1,  "pct1",    S::pct1,  {  840,     0,  1455,   255}, B::Sunken,  76},
        {P::pct2,  "pct2",    S::pct2,  { 2280,     0,  1815,   255}, B::Sunken,  75},
        {P::pct3a, "pct3a",   S::pct3a, { 4080,     0,  2655,   255}, B::Sunken,  74},
        {P::pct4,  "pct4",    S::pct4,  {  360,   240,   495,   375}, B::None,  72},
        {P::pct4a, "pct4a",   S::pct4,  {  360,   600,   255,   495}, B::None,  71},
        {P::pct5,  "pct5",    S::pct5,  {  840,   240,  1095,   375}, B::Sunken,  73},
        {P::pct6,  "pct6",    S::pct6,  { 1200,   600,   735,   735}, B::Sunken,  69},
        {P::pct6a, "pct6a",   S::pct6a, { 1920,   240,   375,  1095}, B::None,  70},
        {P::pct6b, "pct6b",   S::pct6b, {  840,  1080,   375,   375}, B::None,  58},
        {P::pct11, "pct11",   S::pct6b, {  600,   600,   615,   495}, B::Line,  59},
        {P::pct7,  "pct7",    S::pct7,  { 2280,   240,   735,  1455}, B::Sunken,  68},
        {P::pct7a, "pct7a",   S::pct7a, { 2520,  1680,   495,   375}, B::None,  67},
        {P::pct23a, "pct23a",  S::pct7a, { 2520,  2040,   855,   495}, B::None,  42},
        {P::pct8,  "pct8",    S::pct8,  { 3360,   240,   375,   375}, B::None,  65},
        {P::pct8a, "pct8a",   S::pct8,  { 3000,   240,   375,  1095}, B::None,  66},
        {P::pct9,  "pct9",    S::pct9,  { 5880,   600,   495,   495}, B::None,  63},
        {P::pct9a, "pct9a",   S::pct9,  { 4080,   240,  2295,   375}, B::None,  64},
        {P::pct10, "pct10",   S::pct10, { 6720,   240,  1095,   615}, B::None,  62},
        {P::pct10a, "pct10a",  S::pct10, { 6720,   840,   615,   255}, B::None,  60},
        {P::pct10b, "pct10b",  S::pct10b, { 6360,   240,   375,   855}, B::Sunken,  61},
        {P::pct12, "pct12",   S::pct12, {  360,  1080,   495,   375}, B::Line,  57},
        {P::pct12a, "pct12a",  S::pct12, {  600,  1440,   255,   375}, B::None,  56},
        {P::pct12b, "pct12b",  S::pct12, {  360,  1800,   495,   495}, B::None,  46},
        {P::pct13, "pct13",   S::pct13, { 1200,  1320,  1095,   375}, B::Line,  55},
        {P::pct14, "pct14",   S::pct14, { 4080,   600,   375,  1095}, B::Line,  54},
        {P::pct15, "pct15",   S::pct15, { 4440,   600,   495,  1095}, B::Line,  53},
        {P::pct16, "pct16",   S::pct16, { 5400,   600,   495,   495}, B::Line,  52},
        {P::pct17, "pct17",   S::pct17, { 5400,  1080,   495,   615}, B::Line,  51},
        {P::pct18, "pct18",   S::pct18, { 7320,   840,   735,   375}, B::Line,  49},
        {P::pct19a, "pct19a",  S::pct18, { 7920,   840,   495,   735}, B::None,  48},
        {P::pct18a, "pct18a",  S::pct18a, { 6360,  1080,  1575,   495}, B::Sunken,  50},
        {P::pct20, "pct20",   S::pct20, {  840,  1440,   375,   855}, B::Sunken,  47},
        {P::pct21, "pct21",   S::pct21, { 1200,  1680,   615,   615}, B::Sunken,  45},
        {P::pct22, "pct22",   S::pct22, { 1560,  2280,   375,   735}, B::None,  44},
        {P::pct22a, "pct22a",  S::pct22, { 1560,  3000,   375,   855}, B::None,  43},
        {P::pct40a, "pct40a",  S::pct22, {  840,  3720,   855,   495}, B::Line,  18},
        {P::pct41a, "pct41a",  S::pct22, { 1680,  3720,   255,   495}, B::None,  17},
        {P::pct23, "pct23",   S::pct23, { 3000,  1320,   375,   855}, B::Line,  41},
        {P::pct24, "pct24",   S::pct24, { 2520,  2520,   855,   735}, B::Line,  13},
        {P::pct24a, "pct24a",  S::pct24a, { 3360,  1320,   255,  2535}, B::Sunken,  40},
        {P::pct25, "pct25",   S::pct25, { 3600,  1320,   495,   975}, B::Line,  39},
        {P::pct26, "pct26",   S::pct26, { 4080,  1680,  1815,   375}, B::Line,  38},
        {P::pct27, "pct27",   S::pct27, { 5280,  2160,   615,   375}, B::None,  36},
        {P::pct27a, "pct27a",  S::pct27, { 4080,  1920,  1815,   375}, B::Line,  37},
        {P::pct28, "pct28",   S::pct28, { 5880,  1080,   495,   855}, B::Line,  35},
        {P::pct29, "pct29",   S::pct29, { 5880,  1920,   495,  2295}, B::Line,  34},
        {P::pct30, "pct30",   S::pct30, { 6360,  1560,   375,   975}, B::Line,  33},
        {P::pct31, "pct31",   S::pct30, { 6720,  1560,   255,   495}, B::None,  32},
        {P::pct32, "pct32",   S::pct32, { 6720,  2040,   255,   495}, B::Line,  31},
        {P::pct33, "pct33",   S::pct33, { 6960,  1560,   615,   495}, B::Line,  30},
        {P::pct35, "pct35",   S::pct33, { 7560,  1560,   375,  1815}, B::None,  27},
        {P::pct34, "pct34",   S::pct34, { 6360,  2520,   615,   495}, B::Sunken,  28},
        {P::pct34a, "pct34a",  S::pct34a, { 6960,  2040,   615,   975}, B::Sunken,  29},
        {P::pct35a, "pct35a",  S::pct35a, { 7080,  3000,   495,   375}, B::Line,  26},
        {P::pct49a, "pct49a",  S::pct35a, { 6720,  3000,   375,  1215}, B::None,   4},
        {P::pct36, "pct36",   S::pct36, { 7920,  1560,   495,  1815}, B::Line,  25},
        {P::pct37, "pct37",   S::pct37, {  360,  2280,   495,   375}, B::Line,  23},
        {P::pct38, "pct38",   S::pct37, {  840,  2280,   495,   975}, B::None,  22},
        {P::pct38a, "pct38a",  S::pct37, {  360,  3000,   495,  1095}, B::None,  21},
        {P::pct37a, "pct37a",  S::pct37a, {    0,  1800,   375,   855}, B::Line,  24},
        {P::pct39, "pct39",   S::pct39, {  840,  3240,   495,   495}, B::Line,  19},
        {P::pct39a, "pct39a",  S::pct39a, { 1320,  2280,   375,  1455}, B::Sunken,  20},
        {P::pct41, "pct41",   S::pct41, { 1320,  4200,   975,   255}, B::Line,  16},
        {P::pct42, "pct42",   S::pct42, { 1920,  3360,   375,   855}, B::Line,  15},
        {P::pct43, "pct43",   S::pct43, { 2280,  3240,  1095,   615}, B::Line,  14},
        {P::pct44, "pct44",   S::pct44, { 2280,  3840,  1815,   615}, B::Line,  12},
        {P::pct45, "pct45",   S::pct45, { 3600,  2280,   495,   975}, B::Line,  11},
        {P::pct46, "pct46",   S::pct46, { 4080,  3840,   855,   375}, B::Line,   8},
        {P::pct46a, "pct46a",  S::pct46a, { 4920,  2640,   495,  1575}, B::None,   9},
        {P::pct46b, "pct46b",  S::pct46a, { 4080,  2280,  1335,   375}, B::Line,  10},
        {P::pct47, "pct47",   S::pct47, { 4080,  4200,  2295,   255}, B::Line,   6},
        {P::pct47a, "pct47a",  S::pct47a, { 5400,  2520,   495,  1695}, B::Line,   7},
        {P::pct48a, "pct48a",  S::pct48a, { 6360,  3000,   375,  1215}, B::Sunken,   5},
        {P::pct49, "pct49",   S::pct49, { 7080,  3360,   855,   375}, B::Sunken,   3},
        {P::pct50, "pct50",   S::pct50, { 6360,  4200,   735,   255}, B::Line,   1},
        {P::pctA,  "pctA",    S::A,     {    0,     0,   375,  1815}, B::None,  93},
        {P::pctA1, "pctA1",   S::A,     {  360,  1440,   255,   375}, B::None,  91},
        {P::pctA2, "pctA2",   S::A,     {  360,     0,   495,   255}, B::None,  92},
        {P::pctB,  "pctB",    S::B,     { 3720,   240,   375,   495}, B::None,  89},
        {P::pctB1, "pctB1",   S::B,     { 3360,   600,   735,   735}, B::None,  90},
        {P::pctC,  "pctC",    S::C,     { 4920,   600,   495,  1095}, B::Line,  88},
        {P::pctD,  "pctD",    S::D,     { 7800,   240,   615,   615}, B::None,  86},
        {P::pctD1, "pctD1",   S::D,     { 6720,     0,  1695,   255}, B::None,  87},
        {P::pctE,  "pctE",    S::E,     {    0,  2640,   375,  1815}, B::None,  85},
        {P::pctE1, "pctE1",   S::E,     {  360,  2640,   495,   375}, B::None,  84},
        {P::pctE2, "pctE2",   S::E,     {    0,  4080,  1335,   375}, B::None,  83},
        {P::pctF,  "pctF",    S::F,     { 1920,  1680,   615,  1695}, B::None,  82},
        {P::pctF1, "pctF1",   S::F,     { 1800,  1680,   135,   615}, B::None,  81},
        {P::pctG,  "pctG",    S::G,     { 4080,  2640,   855,  1215}, B::None,  80},
        {P::pctG1, "pctG1",   S::G,     { 3600,  3240,   495,   615}, B::None,  79},
        {P::pctH,  "pctH",    S::H,     { 7440,  3720,   975,   735}, B::None,  78},
        {P::pctH1, "pctH1",   S::H,     { 7920,  3240,   495,   615}, B::None,  77},
        {P::pctH2, "pctH2",   S::H,     { 7080,  3720,   375,   735}, B::None,   2},
    }};
}();

constexpr const PieceInfo& info(Piece p) { return kPieces[static_cast<std::size_t>(index(p))]; }
constexpr Space spaceOf(Piece p) { return info(p).space; }
constexpr std::string_view nameOf(Piece p) { return info(p).name; }
constexpr bool isFixed(Piece p) { return isFixed(spaceOf(p)); }

}  // namespace pigmora
