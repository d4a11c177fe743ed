#include "solver.h"

#include <bit>

namespace pigmora {

namespace {

constexpr int kSlots = 4;  // the playing colours, Red to Green, as slots 0 to 3

// Per colour slot, the spaces that colour may no longer go on.
using Forbidden = std::array<SpaceMask, kSlots>;
using Partners = std::array<SpaceMask, kSpaceCount>;

constexpr Colour slotColour(int slot) { return static_cast<Colour>(slot + 1); }
constexpr int slotOf(Colour c) { return static_cast<int>(c) - 1; }

constexpr SpaceMask bitAt(int i) { return SpaceMask{1} << i; }
constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }

const Partners& partnersFor(Rule rule)
{
    return rule == Rule::Edge ? detail::kEdgePartners : detail::kEdgeAndDiagonalPartners;
}

Forbidden forbiddenBy(const SpaceColours& colours, const Partners& partners)
{
    Forbidden f{};
    for (int i = 0; i < kSpaceCount; ++i) {
        const Colour c = colours[at(i)];
        if (isPlayingColour(c)) {
            f[at(slotOf(c))] |= partners[at(i)];
        }
    }
    return f;
}

SpaceMask whitePlayable(const SpaceColours& colours)
{
    return kPlayableMask & ~(colourMask(colours, Colour::Red) | colourMask(colours, Colour::Blue) |
                             colourMask(colours, Colour::Yellow) |
                             colourMask(colours, Colour::Green));
}

// The white spaces with no colour left.
constexpr SpaceMask deadSpaces(SpaceMask white, const Forbidden& f)
{
    return white & f[0] & f[1] & f[2] & f[3];
}

constexpr int coloursLeft(int space, const Forbidden& f)
{
    int n = 0;
    for (SpaceMask m : f) {
        n += static_cast<int>(((m >> space) & 1U) ^ 1U);
    }
    return n;
}

// A depth-first search over the white spaces. Two things keep it small:
// - a white space with fewer white partners than colours left can always be coloured last,
//   whatever its partners get, so it leaves the search at once (and is coloured on the way back);
// - the space branched on is the one with the fewest colours left, then the most white partners.
// With `out` set, the colours of a successful branch are written there.
class Search {
public:
    Search(const Partners& partners, SpaceColours* out) : partners_(partners), out_(out) {}

    // Whether all of `white` can be coloured; `skips` of them may stay white instead.
    bool fill(SpaceMask white, const Forbidden& f, int skips)
    {
        const SpaceMask dead = deadSpaces(white, f);
        if (dead != 0) {
            // A dead space stays white for good, and so it constrains nobody.
            skips -= std::popcount(dead);
            if (skips < 0) return false;
            white &= ~dead;
        }

        std::array<int, kPlayableSpaceCount> peeled{};
        int peeledCount = 0;
        int best = -1;
        for (bool changed = true; changed;) {
            changed = false;
            best = -1;
            int bestLeft = kSlots + 1;
            int bestDegree = -1;
            for (SpaceMask m = white; m != 0; m &= m - 1) {
                const int s = std::countr_zero(m);
                const int left = coloursLeft(s, f);
                const int degree = std::popcount(partners_[at(s)] & white);
                if (degree < left) {
                    white &= ~bitAt(s);
                    peeled[at(peeledCount++)] = s;
                    changed = true;
                } else if (left < bestLeft || (left == bestLeft && degree > bestDegree)) {
                    best = s;
                    bestLeft = left;
                    bestDegree = degree;
                }
            }
        }

        if (white == 0 || branch(best, white & ~bitAt(best), f, skips)) {
            colourGreedily(peeled, peeledCount);
            return true;
        }
        return false;
    }

private:
    bool branch(int s, SpaceMask rest, const Forbidden& f, int skips)
    {
        for (int slot = 0; slot < kSlots; ++slot) {
            if ((f[at(slot)] & bitAt(s)) != 0) continue;
            Forbidden next = f;
            next[at(slot)] |= partners_[at(s)];
            if (out_ != nullptr) (*out_)[at(s)] = slotColour(slot);
            if (fill(rest, next, skips)) return true;
        }
        if (out_ != nullptr) (*out_)[at(s)] = Colour::White;
        return skips > 0 && fill(rest, f, skips - 1);
    }

    // Last peeled first: each then has fewer coloured partners than it had colours to choose.
    void colourGreedily(const std::array<int, kPlayableSpaceCount>& peeled, int count)
    {
        if (out_ == nullptr) return;
        for (int k = count - 1; k >= 0; --k) {
            const int s = peeled[at(k)];
            unsigned used = 0;
            for (SpaceMask m = partners_[at(s)]; m != 0; m &= m - 1) {
                const Colour c = (*out_)[at(std::countr_zero(m))];
                if (isPlayingColour(c)) used |= 1U << slotOf(c);
            }
            const int slot = std::countr_one(used);
            (*out_)[at(s)] = slotColour(slot);
        }
    }

    const Partners& partners_;
    SpaceColours* out_;
};

}  // namespace

SpaceMask colourMask(const SpaceColours& colours, Colour c)
{
    SpaceMask m = 0;
    for (int i = 0; i < kSpaceCount; ++i) {
        if (colours[at(i)] == c) m |= bitAt(i);
    }
    return m;
}

bool anyPartnerShows(const SpaceColours& colours, Space s, Colour c, Rule rule)
{
    return isPlayingColour(c) && (partnerMask(s, rule) & colourMask(colours, c)) != 0;
}

SpaceColours spaceColoursOf(const std::array<Colour, kPieceCount>& pieceColours)
{
    SpaceColours colours{};
    for (int i = 0; i < kSpaceCount; ++i) {
        colours[at(i)] = pieceColours[at(index(firstPieceOf(spaceAtIndex(i))))];
    }
    return colours;
}

SpaceColours startingPosition(int boardNumber)
{
    SpaceColours colours{};  // all White
    if (!isBoardNumber(boardNumber)) return colours;
    for (int i = kPlayableSpaceCount; i < kSpaceCount; ++i) {
        colours[at(i)] = regionColour(boardNumber, spaceAtIndex(i));
    }
    return colours;
}

bool isLegal(const SpaceColours& colours, Rule rule)
{
    const Partners& partners = partnersFor(rule);
    for (int i = 0; i < kSpaceCount; ++i) {
        const Colour c = colours[at(i)];
        if (isPlayingColour(c) && (partners[at(i)] & colourMask(colours, c)) != 0) return false;
    }
    return true;
}

bool canComplete(const SpaceColours& colours, Rule rule)
{
    if (!isLegal(colours, rule)) return false;
    const Partners& partners = partnersFor(rule);
    return Search(partners, nullptr).fill(whitePlayable(colours), forbiddenBy(colours, partners), 0);
}

std::optional<SpaceColours> completion(const SpaceColours& colours, Rule rule)
{
    if (!isLegal(colours, rule)) return std::nullopt;
    const Partners& partners = partnersFor(rule);
    SpaceColours out = colours;
    if (!Search(partners, &out).fill(whitePlayable(colours), forbiddenBy(colours, partners), 0)) {
        return std::nullopt;
    }
    return out;
}

int bestReachableScore(const SpaceColours& colours, Rule rule)
{
    if (!isLegal(colours, rule)) return -1;
    const Partners& partners = partnersFor(rule);
    // pct24 scores nothing, so leaving it white never costs a point and frees its partners.
    const SpaceMask scoring = kPlayableMask & ~spaceBit(Space::pct24);
    const SpaceMask white = whitePlayable(colours) & scoring;
    const int coloured = std::popcount(scoring & ~whitePlayable(colours));
    const Forbidden f = forbiddenBy(colours, partners);
    Search search(partners, nullptr);
    for (int skips = 0;; ++skips) {
        // With every white space skipped the search succeeds, so this ends.
        if (search.fill(white, f, skips)) return coloured + std::popcount(white) - skips;
    }
}

}  // namespace pigmora
