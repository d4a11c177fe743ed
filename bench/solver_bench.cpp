// Decision times of canComplete over random reachable positions, each call timed on its own, and
// the same positions as CNF for CaDiCaL where it is installed. Then plain Google Benchmark loops.

#include "solver_positions.h"

#include <benchmark/benchmark.h>

#ifdef PIGMORA_HAVE_CADICAL
#include <cadical.hpp>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace pigmora {
namespace {

// Times canComplete on random reachable positions and, where CaDiCaL is built in, puts the same
// positions to it as CNF and compares the verdicts. main builds the positions once;
// reportDecisionTimes then times each one singly and prints its table, and registerLoops sets up
// the benchmark loops that run last. Those loops refer to the positions rather than copying them,
// so the vector must stay alive and unchanged until they have run. The number of disagreements
// decides the exit code.
constexpr int kPositionsPerBoardAndRule = 7200;  // 7 boards x 2 rules: 100,800 positions
constexpr int kRunsPerPosition = 3;              // the fastest run: scheduler noise left out
using bench::kSeed;
using bench::Positions;

const char* ruleName(Rule r) { return r == Rule::Edge ? "Edge" : "EdgeAndDiagonal"; }
std::size_t at(int i) { return static_cast<std::size_t>(i); }

#ifdef PIGMORA_HAVE_CADICAL
// One variable per white playable space and colour; each white space takes some colour; two
// white partners never take the same one; a colour a coloured partner shows is ruled out.
std::vector<int> cnf(const SpaceColours& c, Rule rule)
{
    // Numbering starts at 1 because 0 ends a clause. Space 2 with slot 3 gives 1 + 8 + 3 = 12.
    const auto var = [](int space, int slot) { return 1 + space * 4 + slot; };
    std::vector<int> lits;
    for (int i = 0; i < kPlayableSpaceCount; ++i) {
        if (c[at(i)] != Colour::White) continue;
        const Space s = spaceAtIndex(i);
        // At least one colour is enough: if a solution sets two slots of a space, the clauses
        // below hold for both, so either will do. A board with no white space yields no clauses
        // and counts as completable.
        for (int slot = 0; slot < 4; ++slot) lits.push_back(var(i, slot));
        lits.push_back(0);
        // Visits the partners from the lowest set bit up; m &= m - 1 clears the bit just handled.
        for (SpaceMask m = partnerMask(s, rule); m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const Colour shown = c[at(j)];
            if (isPlayingColour(shown)) {
                // A unit clause that forbids the colour. With i = 5 and a partner showing the
                // colour of value 3, it is -23, since var(5, 2) = 23.
                lits.insert(lits.end(), {-var(i, static_cast<int>(shown) - 1), 0});
            } else if (j > i && j < kPlayableSpaceCount) {
                // The test j > i writes a pair of white partners once, from its lower index, as
                // one clause per colour.
                for (int slot = 0; slot < 4; ++slot) {
                    lits.insert(lits.end(), {-var(i, slot), -var(j, slot), 0});
                }
            }
        }
    }
    return lits;
}

bool cadicalCompletes(const std::vector<int>& lits)
{
    // A new solver for each call, so nothing learned in one run speeds up the next; its
    // construction is part of the measured time.
    CaDiCaL::Solver solver;
    solver.set("quiet", 1);  // else it reports each clause found false while adding
    for (int lit : lits) solver.add(lit);
    // CaDiCaL returns 10 for satisfiable; any other result counts as not completable.
    return solver.solve() == 10;
}
#endif

struct Figures {
    double median = 0;
    double p99 = 0;
    double p999 = 0;
    double worst = 0;
};

// Takes its own copy, because sorting would break the caller's order.
Figures figuresOf(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    // The index is cut down to a whole number, with no interpolation: for 50,400 times, p99 is
    // 0.99 * 50399 = 49895.01, so element 49895.
    const auto q = [&](double f) {
        return us[at(static_cast<int>(f * static_cast<double>(us.size() - 1)))];
    };
    return {q(0.5), q(0.99), q(0.999), us.back()};
}

template <class F>
double fastestMicros(F&& decide)
{
    double best = 1e300;
    for (int run = 0; run < kRunsPerPosition; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Without this the compiler could drop a call whose result is unused.
        benchmark::DoNotOptimize(decide());
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
    }
    return best;
}

void printRow(const char* name, const Figures& f)
{
    std::printf("  %-28s median %9.2f us   p99 %9.2f us   p99.9 %9.2f us   worst %9.2f us\n", name,
                f.median, f.p99, f.p999, f.worst);
}

// Each time is stored twice: in all, and in the list for its verdict.
struct Timed {
    std::vector<double> all;
    std::vector<double> completable;
    std::vector<double> blocked;

    void add(double us, bool completes)
    {
        all.push_back(us);
        (completes ? completable : blocked).push_back(us);
    }
};

void printRows(const char* name, const Timed& t)
{
    printRow(name, figuresOf(t.all));
    std::printf("    %-26s median %9.2f us   worst %9.2f us\n", "of which can be completed",
                figuresOf(t.completable).median, figuresOf(t.completable).worst);
    std::printf("    %-26s median %9.2f us   worst %9.2f us\n", "of which cannot",
                figuresOf(t.blocked).median, figuresOf(t.blocked).worst);
}

// Returns the number of positions on which the two solvers disagree.
long reportDecisionTimes(const std::vector<Positions>& all)
{
    long disagreements = 0;
    std::printf("Per-decision times, fastest of %d runs per position, seed %#llx\n",
                kRunsPerPosition, static_cast<unsigned long long>(kSeed));
    for (const Positions& p : all) {
        std::vector<bool> completes;
        Timed ours;
        for (const SpaceColours& c : p.colours) {
            // This untimed verdict sorts the times below and is what CaDiCaL is checked against.
            completes.push_back(canComplete(c, p.rule));
            ours.add(fastestMicros([&] { return canComplete(c, p.rule); }), completes.back());
        }
        const Figures mine = figuresOf(ours.all);
        std::printf("%s: %zu positions, %zu can be completed\n", ruleName(p.rule), p.colours.size(),
                    ours.completable.size());
        printRows("canComplete", ours);
#ifdef PIGMORA_HAVE_CADICAL
        Timed total;
        Timed solveOnly;
        for (std::size_t k = 0; k < p.colours.size(); ++k) {
            const SpaceColours& c = p.colours[k];
            // cnf runs inside the timed call here, while solveOnly reuses finished clauses, so the
            // gap between the two rows is the encoding.
            total.add(fastestMicros([&] { return cadicalCompletes(cnf(c, p.rule)); }),
                      completes[k]);
            const std::vector<int> lits = cnf(c, p.rule);
            solveOnly.add(fastestMicros([&] { return cadicalCompletes(lits); }), completes[k]);
            // Solves once more, because fastestMicros returns only the time and not the verdict.
            disagreements += cadicalCompletes(lits) != completes[k] ? 1 : 0;
        }
        const Figures sat = figuresOf(total.all);
        printRows("CaDiCaL, encode and solve", total);
        printRows("CaDiCaL, solve only", solveOnly);
        // Ratios of the summary figures, not of single positions: the two worst times may come
        // from different boards.
        std::printf("  CaDiCaL (encode and solve) / canComplete: median %.1fx, worst %.1fx\n",
                    sat.median / mine.median, sat.worst / mine.worst);
#endif
    }
#ifdef PIGMORA_HAVE_CADICAL
    std::printf("Disagreements between canComplete and CaDiCaL: %ld\n", disagreements);
#else
    std::printf("CaDiCaL not found at build time: no comparison\n");
#endif
    std::fflush(stdout);
    return disagreements;
}

void registerLoops(const std::vector<Positions>& all)
{
    for (const Positions& p : all) {
        const std::string name = std::string("canComplete/") + ruleName(p.rule);
        // p names an element of the caller's vector, so the captured reference outlives this
        // function.
        benchmark::RegisterBenchmark(name.c_str(), [&p](benchmark::State& state) {
            std::size_t k = 0;
            for (auto _ : state) {
                benchmark::DoNotOptimize(canComplete(p.colours[k], p.rule));
                // Wraps to the first position after the last, so the reported time is a mean over
                // the mix, unlike the per-position table.
                k = k + 1 == p.colours.size() ? 0 : k + 1;
            }
            state.SetItemsProcessed(state.iterations());
        });
#ifdef PIGMORA_HAVE_CADICAL
        const std::string satName = std::string("CaDiCaL/") + ruleName(p.rule);
        benchmark::RegisterBenchmark(satName.c_str(), [&p](benchmark::State& state) {
            std::size_t k = 0;
            for (auto _ : state) {
                benchmark::DoNotOptimize(cadicalCompletes(cnf(p.colours[k], p.rule)));
                k = k + 1 == p.colours.size() ? 0 : k + 1;
            }
            state.SetItemsProcessed(state.iterations());
        });
#endif
    }
}

}  // namespace
}  // namespace pigmora

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; a leftover one stops the program before the long
    // timing starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const auto positions = pigmora::bench::makePositions(pigmora::kPositionsPerBoardAndRule);
    const long disagreements = pigmora::reportDecisionTimes(positions);
    pigmora::registerLoops(positions);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Without CaDiCaL the count stays 0, so the run succeeds.
    return disagreements == 0 ? 0 : 1;
}
