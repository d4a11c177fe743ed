#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pigmora {

// White doubles as "empty piece" and, as the current colour, "no colour chosen".
enum class Colour : std::uint8_t { White, Red, Blue, Yellow, Green };

inline constexpr int kColourCount = 5;

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr std::array<Rgb, kColourCount> kColourRgb{{
    {255, 255, 255},  // White
    {255, 0, 0},      // Red
    {0, 0, 255},      // Blue
    {255, 255, 0},    // Yellow
    {0, 255, 0},      // Green
}};

constexpr Rgb rgb(Colour c) { return kColourRgb[static_cast<std::size_t>(c)]; }

// The four colours a player can choose and a starting board can give.
inline constexpr int kPlayingColourCount = 4;
inline constexpr std::array<Colour, kPlayingColourCount> kPlayingColours{
    Colour::Red, Colour::Blue, Colour::Yellow, Colour::Green};

constexpr bool isPlayingColour(Colour c) { return c != Colour::White; }

// A playing colour's place in kPlayingColours, 0 to 3: where tables of the four keep it, and where
// its palette box stands, counted from the left.
constexpr int slotOf(Colour playing) { return static_cast<int>(playing) - 1; }
constexpr Colour colourInSlot(int slot) { return static_cast<Colour>(slot + 1); }

static_assert([] {
    for (int slot = 0; slot < kPlayingColourCount; ++slot) {
        const Colour c = kPlayingColours[static_cast<std::size_t>(slot)];
        if (slotOf(c) != slot || colourInSlot(slot) != c) return false;
    }
    return true;
}());

constexpr const char* colourName(Colour c)
{
    switch (c) {
    case Colour::White: return "White";
    case Colour::Red: return "Red";
    case Colour::Blue: return "Blue";
    case Colour::Yellow: return "Yellow";
    case Colour::Green: return "Green";
    }
    return "?";
}

}  // namespace pigmora
