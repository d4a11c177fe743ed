#pragma once

// The names a person is told for the spaces: "Space 1" to "Space 56" for the playable spaces in
// reading order, top to bottom, then left to right, and "Region A" to "Region H" for the fixed
// regions. The pieces' own names are internal; these say roughly where a space lies.
//
// A space's place in reading order is its top-left corner: the top of its highest piece, and the
// left of the leftmost of its pieces at that height. All of it is worked out here from the piece
// table, at compile time, so the names are the same on every run.

#include "board.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace pigmora {

struct SpaceCorner {
    int top;
    int left;

    friend constexpr bool operator==(const SpaceCorner&, const SpaceCorner&) = default;
    constexpr bool before(const SpaceCorner& other) const
    {
        return top != other.top ? top < other.top : left < other.left;
    }
};

constexpr SpaceCorner readingCorner(Space s)
{
    SpaceCorner corner{kInnerHeight, kInnerWidth};
    for (Piece p : piecesOf(s)) {
        const Rect& r = info(p).rect;
        if (r.top < corner.top || (r.top == corner.top && r.left < corner.left)) {
            corner = {r.top, r.left};
        }
    }
    return corner;
}

// 1 to 56 for a playable space, in reading order.
constexpr int readingNumber(Space s)
{
    const SpaceCorner corner = readingCorner(s);
    int before = 0;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        if (readingCorner(spaceAtIndex(i)).before(corner)) ++before;
    }
    return before + 1;
}

// A short name held in place, so that the table needs no allocation.
struct SpaceName {
    std::array<char, 12> text{};
    std::size_t size = 0;

    constexpr std::string_view view() const { return {text.data(), size}; }
    constexpr void append(std::string_view part)
    {
        for (char c : part) text[size++] = c;
    }
    constexpr void appendNumber(int n)
    {
        if (n >= 10) appendNumber(n / 10);
        text[size++] = static_cast<char>('0' + n % 10);
    }
};

namespace detail {

constexpr std::array<SpaceName, kSpaceCount> makeSpaceNames()
{
    std::array<SpaceName, kSpaceCount> names{};
    for (int i = 0; i < kSpaceCount; ++i) {
        const Space s = spaceAtIndex(i);
        SpaceName& name = names[static_cast<std::size_t>(i)];
        if (isFixed(s)) {
            name.append("Region ");
            name.text[name.size++] = regionLetter(s);
        } else {
            name.append("Space ");
            name.appendNumber(readingNumber(s));
        }
    }
    return names;
}

}  // namespace detail

inline constexpr std::array<SpaceName, kSpaceCount> kSpaceNames = detail::makeSpaceNames();

constexpr std::string_view spaceName(Space s)
{
    return kSpaceNames[static_cast<std::size_t>(index(s))].view();
}

// Two spaces with the same corner would share a number; every number from 1 to 56 is taken.
static_assert([] {
    std::array<bool, kPlayableSpaceCount + 1> taken{};
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        const int n = readingNumber(spaceAtIndex(i));
        if (n < 1 || n > kPlayableSpaceCount || taken[static_cast<std::size_t>(n)]) return false;
        taken[static_cast<std::size_t>(n)] = true;
    }
    return true;
}());

static_assert([] {
    for (int i = 0; i < kSpaceCount; ++i) {
        for (int j = i + 1; j < kSpaceCount; ++j) {
            if (kSpaceNames[static_cast<std::size_t>(i)].view() ==
                kSpaceNames[static_cast<std::size_t>(j)].view()) {
                return false;
            }
        }
    }
    return true;
}());

static_assert(spaceName(Space::pct1) == "Space 1" && spaceName(Space::pct3a) == "Space 3" &&
              spaceName(Space::A) == "Region A" && spaceName(Space::H) == "Region H");

}  // namespace pigmora
