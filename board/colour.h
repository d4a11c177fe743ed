#pragma once

#include <array>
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
inline constexpr std::array<Colour, 4> kPlayingColours{Colour::Red, Colour::Blue, Colour::Yellow,
                                                       Colour::Green};

constexpr bool isPlayingColour(Colour c) { return c != Colour::White; }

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
