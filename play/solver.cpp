#include "solver.h"

#include <bit>
#include <utility>

namespace pigmora {

namespace {

constexpr int kSlots = kPlayingColourCount;  // the playing colours as slots 0 to 3 (slotOf)

// Per colour slot, the spaces that colour may no longer go on.
using Forbidden = std::array<SpaceMask, kSlots>;
using Partners = std::array<SpaceMask, kSpaceCount>;

constexpr SpaceMask bitAt(int i) { return SpaceMask{1} << i; }
constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }

const Partners& partnersFor(Rule rule)
{
    return rule == Rule::Edge ? detail::kEdgePartners : detail::kEdgeAndDiagonalPartners;
}

// Every set of three or four playable spaces that are all partners of each other, and per space
// the cliques that hold it (bit k of word k / 64 for clique k).
struct Cliques {
    static constexpr int kCapacity = 128;
    using Set = std::array<std::uint64_t, kCapacity / 64>;
    std::array<SpaceMask, kCapacity> masks{};
    int count = 0;
    std::array<Set, kSpaceCount> holding{};
};

constexpr Cliques cliquesOf(const Partners& partners)
{
    Cliques out;
    const auto above = [](int i) { return ~SpaceMask{0} << (i + 1); };
    for (int a = 0; a < kPlayableSpaceCount; ++a) {
        const SpaceMask withA = partners[at(a)] & kPlayableMask & above(a);
        for (SpaceMask mb = withA; mb != 0; mb &= mb - 1) {
            const int b = std::countr_zero(mb);
            const SpaceMask withAB = withA & partners[at(b)] & above(b);
            for (SpaceMask mc = withAB; mc != 0; mc &= mc - 1) {
                const int c = std::countr_zero(mc);
                const SpaceMask abc = bitAt(a) | bitAt(b) | bitAt(c);
                out.masks[at(out.count++)] = abc;
                for (SpaceMask md = withAB & partners[at(c)] & above(c); md != 0; md &= md - 1) {
                    out.masks[at(out.count++)] = abc | bitAt(std::countr_zero(md));
                }
            }
        }
    }
    for (int k = 0; k < out.count; ++k) {
        for (SpaceMask m = out.masks[at(k)]; m != 0; m &= m - 1) {
            out.holding[at(std::countr_zero(m))][at(k / 64)] |= std::uint64_t{1} << (k % 64);
        }
    }
    return out;
}

constexpr Cliques kEdgeCliques = cliquesOf(detail::kEdgePartners);
constexpr Cliques kEdgeAndDiagonalCliques = cliquesOf(detail::kEdgeAndDiagonalPartners);
static_assert(kEdgeCliques.count <= Cliques::kCapacity &&
              kEdgeAndDiagonalCliques.count <= Cliques::kCapacity);

const Cliques& cliquesFor(Rule rule)
{
    return rule == Rule::Edge ? kEdgeCliques : kEdgeAndDiagonalCliques;
}

// Per colour slot, the spaces that show it.
using Shown = std::array<SpaceMask, kSlots>;

Shown shownBy(const SpaceColours& colours)
{
    Shown shown{};
    for (int i = 0; i < kSpaceCount; ++i) {
        const Colour c = colours[at(i)];
        if (isPlayingColour(c)) shown[at(slotOf(c))] |= bitAt(i);
    }
    return shown;
}

bool legal(const Shown& shown, const Partners& partners)
{
    for (SpaceMask mask : shown) {
        for (SpaceMask m = mask; m != 0; m &= m - 1) {
            if ((partners[at(std::countr_zero(m))] & mask) != 0) return false;
        }
    }
    return true;
}

Forbidden forbiddenBy(const Shown& shown, const Partners& partners)
{
    Forbidden f{};
    for (int slot = 0; slot < kSlots; ++slot) {
        for (SpaceMask m = shown[at(slot)]; m != 0; m &= m - 1) {
            f[at(slot)] |= partners[at(std::countr_zero(m))];
        }
    }
    return f;
}

SpaceMask whitePlayable(const Shown& shown)
{
    return kPlayableMask & ~(shown[0] | shown[1] | shown[2] | shown[3]);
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

// A depth-first search over the white spaces. Four things keep it small:
// - a white space with fewer white partners than colours left can always be coloured last,
//   whatever its partners get, so it leaves the search at once (and is coloured on the way back);
// - with no skip left, a clique of white spaces with fewer colours left between them than spaces
//   fails at once, before any of them is tried;
// - the space branched on is the one with the fewest colours left, then the most white partners;
// - a failure reports the spaces coloured on the way down that caused it, and the search jumps
//   straight back to the latest of them: choices that played no part are not tried again.
// With `out` set, the colours of a successful branch are written there.
class Search {
public:
    Search(Rule rule, SpaceColours* out)
        : partners_(partnersFor(rule)), cliques_(cliquesFor(rule)), out_(out)
    {
    }

    // Whether all of `white` can be coloured; `skips` of them may stay white instead.
    bool fill(SpaceMask white, const Forbidden& f, int skips)
    {
        SpaceMask conflict = 0;
        return fill(white, white, f, skips, {}, conflict);
    }

    // The spaces branched on so far.
    long branches() const { return branches_; }

private:
    // What the search has decided on the way down.
    struct Path {
        SpaceMask coloured = 0;
        // The spaces whose choices used up skips: left white, or that made a space dead.
        SpaceMask spentSkips = 0;
    };

    // The white spaces that can wait until the end: taken out of the search, last first.
    struct Peeled {
        std::array<int, kPlayableSpaceCount> spaces{};
        int count = 0;
    };

    // On failure `conflict` holds the coloured or skipped spaces of the path that caused it.
    // `touched`: the white spaces whose colours left may have changed since the last check.
    bool fill(SpaceMask white, SpaceMask touched, const Forbidden& f, int skips, Path path,
              SpaceMask& conflict)
    {
        if (!dropDeadSpaces(white, touched, f, skips, path, conflict)) return false;
        if (skips == 0) {
            const SpaceMask crowded = crowdedClique(white, touched, f);
            if (crowded != 0) {
                conflict = path.spentSkips | causeOfDeath(crowded, path.coloured, false);
                return false;
            }
        }
        Peeled peeled;
        const int best = peelAndChoose(white, f, peeled);
        if (white == 0 || branch(best, white & ~bitAt(best), f, skips, path, conflict)) {
            colourGreedily(peeled);
            return true;
        }
        return false;
    }

    // A dead space stays white for good, and so it constrains nobody: each one takes a skip and
    // leaves `white`. Fails, with the cause in `conflict`, when there are not skips enough.
    bool dropDeadSpaces(SpaceMask& white, SpaceMask& touched, const Forbidden& f, int& skips,
                        Path& path, SpaceMask& conflict) const
    {
        const SpaceMask dead = deadSpaces(white, f);
        if (dead == 0) return true;
        const bool noSkipLeft = skips == 0;
        skips -= std::popcount(dead);
        if (skips < 0) {
            conflict = path.spentSkips | causeOfDeath(dead, path.coloured, noSkipLeft);
            return false;
        }
        path.spentSkips |= causeOfDeath(dead, path.coloured, false);
        white &= ~dead;
        // With skips left no clique was checked on the way here; now every one needs a look.
        if (!noSkipLeft && skips == 0) touched = white;
        return true;
    }

    // Peels off, until none is left, every white space with fewer white partners than colours
    // left, and returns the space to branch on among the rest: the fewest colours left, then the
    // most white partners (-1 when none is left).
    int peelAndChoose(SpaceMask& white, const Forbidden& f, Peeled& peeled) const
    {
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
                    peeled.spaces[at(peeled.count++)] = s;
                    changed = true;
                } else if (left < bestLeft || (left == bestLeft && degree > bestDegree)) {
                    best = s;
                    bestLeft = left;
                    bestDegree = degree;
                }
            }
        }
        return best;
    }

    bool branch(int s, SpaceMask rest, const Forbidden& f, int skips, const Path& path,
                SpaceMask& conflict)
    {
        ++branches_;
        const SpaceMask self = bitAt(s);
        // The colours s could not take were taken from it by these.
        SpaceMask cause = partners_[at(s)] & path.coloured;
        SpaceMask child = 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            if ((f[at(slot)] & self) != 0) continue;
            Forbidden next = f;
            next[at(slot)] |= partners_[at(s)];
            if (out_ != nullptr) (*out_)[at(s)] = colourInSlot(slot);
            if (fill(rest, partners_[at(s)] & rest, next, skips,
                     {path.coloured | self, path.spentSkips}, child)) {
                return true;
            }
            if ((child & self) == 0) return jumpBack(s, child, conflict);
            cause |= child;
        }
        if (skips > 0) {
            if (out_ != nullptr) (*out_)[at(s)] = Colour::White;
            // With no skip left the next node must check every clique again.
            if (fill(rest, rest, f, skips - 1, {path.coloured, path.spentSkips | self}, child)) {
                return true;
            }
            if ((child & self) == 0) return jumpBack(s, child, conflict);
            cause |= child;
        }
        return jumpBack(s, cause & ~self, conflict);
    }

    // Fails at space s with the given cause.
    bool jumpBack(int s, SpaceMask cause, SpaceMask& conflict)
    {
        if (out_ != nullptr) (*out_)[at(s)] = Colour::White;
        conflict = cause;
        return false;
    }

    // The white part of a clique, among those holding a touched space, that has fewer colours
    // left among its spaces than spaces: they cannot all be coloured. A clique losing a space
    // without a colour given never becomes crowded, so only touched ones need a look.
    SpaceMask crowdedClique(SpaceMask white, SpaceMask touched, const Forbidden& f) const
    {
        Cliques::Set toCheck{};
        for (SpaceMask m = touched; m != 0; m &= m - 1) {
            const Cliques::Set& holding = cliques_.holding[at(std::countr_zero(m))];
            for (std::size_t w = 0; w < toCheck.size(); ++w) toCheck[w] |= holding[w];
        }
        for (std::size_t word = 0; word < toCheck.size(); ++word) {
            for (std::uint64_t m = toCheck[word]; m != 0; m &= m - 1) {
                const int k = static_cast<int>(word * 64) + std::countr_zero(m);
                const SpaceMask w = cliques_.masks[at(k)] & white;
                if ((w & (w - 1)) == 0) continue;  // one space or none: the dead check covers it
                const int left = ((w & ~f[0]) != 0 ? 1 : 0) + ((w & ~f[1]) != 0 ? 1 : 0) +
                                 ((w & ~f[2]) != 0 ? 1 : 0) + ((w & ~f[3]) != 0 ? 1 : 0);
                if (left < std::popcount(w)) return w;
            }
        }
        return 0;
    }

    // The coloured spaces that left the dead spaces without a colour: for one alone, the dead
    // space with the fewest of them will do.
    SpaceMask causeOfDeath(SpaceMask dead, SpaceMask coloured, bool oneWillDo) const
    {
        SpaceMask all = 0;
        SpaceMask fewest = ~SpaceMask{0};
        for (SpaceMask m = dead; m != 0; m &= m - 1) {
            const SpaceMask cause = partners_[at(std::countr_zero(m))] & coloured;
            all |= cause;
            if (std::popcount(cause) < std::popcount(fewest)) fewest = cause;
        }
        return oneWillDo ? fewest : all;
    }

    // Last peeled first: each then has fewer coloured partners than it had colours to choose.
    void colourGreedily(const Peeled& peeled)
    {
        if (out_ == nullptr) return;
        for (int k = peeled.count - 1; k >= 0; --k) {
            const int s = peeled.spaces[at(k)];
            unsigned used = 0;
            for (SpaceMask m = partners_[at(s)]; m != 0; m &= m - 1) {
                const Colour c = (*out_)[at(std::countr_zero(m))];
                if (isPlayingColour(c)) used |= 1U << slotOf(c);
            }
            const int slot = std::countr_one(used);
            (*out_)[at(s)] = colourInSlot(slot);
        }
    }

    const Partners& partners_;
    const Cliques& cliques_;
    SpaceColours* out_;
    long branches_ = 0;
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
    return legal(shownBy(colours), partnersFor(rule));
}

bool canComplete(const SpaceColours& colours, Rule rule)
{
    const Partners& partners = partnersFor(rule);
    const Shown shown = shownBy(colours);
    if (!legal(shown, partners)) return false;
    return Search(rule, nullptr).fill(whitePlayable(shown), forbiddenBy(shown, partners), 0);
}

long detail::branchesToDecide(const SpaceColours& colours, Rule rule)
{
    const Partners& partners = partnersFor(rule);
    const Shown shown = shownBy(colours);
    if (!legal(shown, partners)) return 0;
    Search search(rule, nullptr);
    search.fill(whitePlayable(shown), forbiddenBy(shown, partners), 0);
    return search.branches();
}

std::optional<SpaceColours> completion(const SpaceColours& colours, Rule rule)
{
    const Partners& partners = partnersFor(rule);
    const Shown shown = shownBy(colours);
    if (!legal(shown, partners)) return std::nullopt;
    SpaceColours out = colours;
    if (!Search(rule, &out).fill(whitePlayable(shown), forbiddenBy(shown, partners), 0)) {
        return std::nullopt;
    }
    return out;
}

namespace {

// The colouring behind the best score: every white space that can be coloured is, the rest (and
// pct24, which scores nothing) stay white.
std::optional<std::pair<SpaceColours, int>> best(const SpaceColours& colours, Rule rule)
{
    const Partners& partners = partnersFor(rule);
    const Shown shown = shownBy(colours);
    if (!legal(shown, partners)) return std::nullopt;
    // pct24 scores nothing, so leaving it white never costs a point and frees its partners.
    const SpaceMask scoring = kPlayableMask & ~spaceBit(Space::pct24);
    const SpaceMask white = whitePlayable(shown) & scoring;
    const int coloured = std::popcount(scoring & ~whitePlayable(shown));
    const Forbidden f = forbiddenBy(shown, partners);
    SpaceColours out = colours;
    Search search(rule, &out);
    for (int skips = 0;; ++skips) {
        // With every white space skipped the search succeeds, so this ends.
        if (search.fill(white, f, skips)) return std::pair{out, coloured + std::popcount(white) - skips};
        out = colours;
    }
}

}  // namespace

int bestReachableScore(const SpaceColours& colours, Rule rule)
{
    const auto found = best(colours, rule);
    return found ? found->second : -1;
}

std::optional<SpaceColours> bestColouring(const SpaceColours& colours, Rule rule)
{
    const auto found = best(colours, rule);
    if (!found) return std::nullopt;
    return found->first;
}

}  // namespace pigmora
