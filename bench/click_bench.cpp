// Click to pixel: Game::ClickPiece on a white space of a fresh board plus the repaint of the board
// that it causes, rendered to an image at device pixel ratio 1 and 2; and a board command with its
// full repaint. The main window is shown on the offscreen platform.
//
// What one sample times, on a steady clock:
//  - click:  game().ClickPiece(first piece of the space), then QWidget::render of the board
//            widget's dirty region into a preallocated image of the widget's size at the ratio.
//            The dirty region is the one the window really repaints: it is recorded once per
//            case, untimed, from the paint event the board gets when the event loop flushes the
//            click.
//  - window: the same click, then the real repaint through the window's backing store (the
//            board's dirty region and the score label), at the window's own ratio.
//  - press:  the same as window, but the click comes as assistive tools give it: the space's
//            accessible press action (doAction), whose queued click is delivered, then the
//            repaint; what the click tells clients (the descriptions, the score, the sentence a
//            reader speaks) comes after the pixel, as the event loop orders it, and is shown
//            on a line of its own. Once with no accessibility client, as on
//            most desktops, and once with an active one that reads every description, value and
//            sentence it is told of, as the AT-SPI bridge does when it sends them on; run under
//            tests/support/a11y_atspi.sh with an AT-SPI client listening, the real bridge
//            sends them too.
//  - board:  game().StartBoard(n), then QWidget::render of the whole client area into an image,
//            from the title view and from a board in play with ten spaces coloured.
// Every case is set up untimed (board started, legal colour chosen, events flushed) and timed
// kRepeats times; its figure is the median of those. The summary gives the median and the worst
// of the case figures, and the single slowest sample. Then the same work as Google Benchmark
// cases with manual timing.

#include "widgets/board_widget.h"
#include "window/main_window.h"
#include "test_support.h"
#include "common/to_qt.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pigmora::ui {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 5;
constexpr std::array<qreal, 2> kRatios{1.0, 2.0};

// The main window with the end-of-game dialogs answered at once and no beeps: only the work of
// the rules and the window is timed.
class BenchWindow : public MainWindow {
public:
    void SoundBeep() override {}

protected:
    DialogOutcome runWinDialog(const std::function<void()>&, const AccessibleBlock&) override
    {
        return DialogOutcome::Dismissed;
    }
    DialogOutcome runLoseDialog(const QString&, const QString&, const std::function<void()>&,
                                const AccessibleBlock&) override
    {
        return DialogOutcome::Dismissed;
    }
};

using test::PaintRecorder;

void flushEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QImage targetFor(const QWidget& w, qreal ratio)
{
    QImage image(w.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}

struct ClickCase {
    int board;
    Space space;
    Colour colour;
    QRegion dirty;  // the board's repaint after the click
};

class Bench {
public:
    Bench()
    {
        window_.show();
        flushEvents();
        board_ = window_.boardWidget();
        client_ = window_.centralWidget();
        for (qreal ratio : kRatios) {
            boardImages_.push_back(targetFor(*board_, ratio));
            clientImages_.push_back(targetFor(*client_, ratio));
        }
        findCases();
    }

    // Whether every case repaints a region and the render really puts the space's new colour
    // into the image at both ratios: a benchmark that renders nothing would be fast and wrong.
    bool rendersTheClick()
    {
        for (const ClickCase& c : cases_) {
            for (int r = 0; r < static_cast<int>(kRatios.size()); ++r) {
                QImage& image = boardImages_[static_cast<std::size_t>(r)];
                image.fill(Qt::black);
                setUpClick(c);
                click(c, r);
                const QRgb want = toQColor(c.colour).rgb();
                const QRect box = c.dirty.boundingRect();
                const qreal ratio = kRatios[static_cast<std::size_t>(r)];
                bool seen = false;
                for (int y = box.top(); y <= box.bottom() && !seen; ++y) {
                    for (int x = box.left(); x <= box.right() && !seen; ++x) {
                        const QPoint at = (QPointF(x + 0.5, y + 0.5) * ratio).toPoint();
                        seen = image.pixel(at) == want;
                    }
                }
                if (c.dirty.isEmpty() || !seen) {
                    const std::string_view name = nameOf(firstPieceOf(c.space));
                    std::fprintf(stderr, "board %d, %.*s: the click did not reach the image\n",
                                 c.board, static_cast<int>(name.size()), name.data());
                    return false;
                }
            }
        }
        return true;
    }

    const std::vector<ClickCase>& cases() const { return cases_; }
    int skipped() const { return skipped_; }
    qreal windowRatio() const { return window_.devicePixelRatioF(); }
    double coldClickMs() const { return coldClickMs_; }

    void setUpClick(const ClickCase& c)
    {
        window_.game().StartBoard(c.board);
        window_.game().ClickPalette(c.colour);
        flushEvents();
    }

    // One timed click; the repaint goes to an image at ratios index r, or with r < 0 through the
    // window's backing store.
    double click(const ClickCase& c, int r)
    {
        const Piece piece = firstPieceOf(c.space);
        const Clock::time_point t0 = Clock::now();
        window_.game().ClickPiece(piece);
        if (r >= 0) {
            // The region lands where it lies in the widget.
            board_->render(&boardImages_[static_cast<std::size_t>(r)], c.dirty.boundingRect().topLeft(),
                           c.dirty);
        } else {
            board_->repaint(c.dirty);  // paints every dirty part of the window and flushes it
        }
        const double ms = msSince(t0);
        flushEvents();
        return ms;
    }

    // One timed press through the space's accessible action, repainted through the backing store.
    double press(const ClickCase& c)
    {
        const double ms = timedPress(c, false);
        // What the click tells clients: posted below the repaint, so after the pixel.
        flushEvents();
        if (window_.game().state().colourOf(c.space) != c.colour) {
            std::fprintf(stderr, "a press did not colour its space\n");
            std::exit(1);
        }
        return ms;
    }

    // The same press, timed until the change has been told to clients too.
    double pressAndTell(const ClickCase& c) { return timedPress(c, true); }

    void setUpBoard(int board, bool fromTitle)
    {
        if (fromTitle) {
            window_.game().ReturnToTitle();
        } else {
            // Another board in play, with ten spaces coloured where a colour fits.
            const int other = board % kBoardCount + 1;
            window_.game().StartBoard(other);
            int coloured = 0;
            for (int i = 0; i < kPlayableSpaceCount && coloured < 10; ++i) {
                const Space s = spaceAtIndex(i);
                if (const auto c = legalColour(s)) {
                    window_.game().ClickPalette(*c);
                    window_.game().ClickPiece(firstPieceOf(s));
                    ++coloured;
                }
            }
        }
        flushEvents();
    }

    double boardCommand(int board, int r)
    {
        const Clock::time_point t0 = Clock::now();
        window_.game().StartBoard(board);
        client_->render(&clientImages_[static_cast<std::size_t>(r)]);
        const double ms = msSince(t0);
        flushEvents();
        return ms;
    }

    // A colour the rules accept on the space now; none if its neighbours show all four.
    std::optional<Colour> legalColour(Space s) const
    {
        const GameState& state = window_.game().state();
        if (state.colourOf(s) != Colour::White) return std::nullopt;
        for (Colour c : kPlayingColours) {
            const auto neighbours = neighboursOf(s);
            if (std::none_of(neighbours.begin(), neighbours.end(),
                             [&](Piece n) { return state.colourOf(n) == c; })) {
                return c;
            }
        }
        return std::nullopt;
    }

    static double msSince(Clock::time_point t0)
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }

private:
    // The press action, its queued click delivered and the board repainted; with untilTold, what
    // the click posted for clients is sent inside the time as well. The look-up is not timed.
    double timedPress(const ClickCase& c, bool untilTold)
    {
        QAccessibleInterface* space =
            QAccessible::queryAccessibleInterface(board_)->child(index(c.space));
        const Clock::time_point t0 = Clock::now();
        space->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::sendPostedEvents(board_, QEvent::MetaCall);  // the queued click
        board_->repaint(c.dirty);
        if (untilTold) QCoreApplication::sendPostedEvents();
        return msSince(t0);
    }

    // Every white space of every board with a colour that fits, and the region the window really
    // repaints on the board after the click.
    void findCases()
    {
        PaintRecorder recorder;
        board_->installEventFilter(&recorder);
        for (int b = 1; b <= kBoardCount; ++b) {
            for (int i = 0; i < kPlayableSpaceCount; ++i) {
                const Space s = spaceAtIndex(i);
                window_.game().StartBoard(b);
                flushEvents();
                const std::optional<Colour> colour = legalColour(s);
                if (!colour) {
                    ++skipped_;
                    continue;
                }
                window_.game().ClickPalette(*colour);
                flushEvents();
                recorder.painted = QRegion();
                const Clock::time_point t0 = Clock::now();
                window_.game().ClickPiece(firstPieceOf(s));
                flushEvents();
                if (cases_.empty()) coldClickMs_ = msSince(t0);
                cases_.push_back({b, s, *colour, recorder.painted});
            }
        }
        board_->removeEventFilter(&recorder);
    }

    BenchWindow window_;
    BoardWidget* board_ = nullptr;
    QWidget* client_ = nullptr;
    std::vector<QImage> boardImages_;
    std::vector<QImage> clientImages_;
    std::vector<ClickCase> cases_;
    int skipped_ = 0;
    double coldClickMs_ = 0;
};

// An accessibility client for as long as it lives: what the AT-SPI bridge reads of each notice
// before it sends it on, the description or the value, is read here.
class ActiveClient {
public:
    ActiveClient()
    {
        QAccessible::installUpdateHandler(&read);
        QAccessible::setActive(true);
    }
    ~ActiveClient()
    {
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    ActiveClient(const ActiveClient&) = delete;
    ActiveClient& operator=(const ActiveClient&) = delete;

    static inline qsizetype readChars = 0;  // keeps the reads from being optimised away

private:
    static void read(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (iface == nullptr) return;
        if (event->type() == QAccessible::DescriptionChanged ||
            event->type() == QAccessible::ObjectShow) {
            readChars += iface->text(QAccessible::Description).size() +
                         iface->text(QAccessible::Name).size();
        } else if (event->type() == QAccessible::ValueChanged && iface->valueInterface()) {
            readChars += iface->valueInterface()->currentValue().toString().size();
        }
    }
};

struct Summary {
    double median;
    double worst;
    double slowestSample;
};

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class Setup, class Run>
Summary measure(int caseCount, Setup setup, Run run)
{
    std::vector<double> figures;
    double slowest = 0;
    for (int k = 0; k < caseCount; ++k) {
        std::vector<double> samples;
        for (int rep = 0; rep < kRepeats; ++rep) {
            setup(k);
            samples.push_back(run(k));
        }
        slowest = std::max(slowest, *std::max_element(samples.begin(), samples.end()));
        figures.push_back(medianOf(samples));
    }
    return {medianOf(figures), *std::max_element(figures.begin(), figures.end()), slowest};
}

void printRow(const char* what, const Summary& s, double target)
{
    std::printf("%-46s %8.3f %8.3f %8.3f %8.2f  %s\n", what, s.median, s.worst, s.slowestSample,
                target, s.median <= target && s.worst <= target ? "met"
                        : s.median <= target                   ? "median met"
                                                               : "MISSED");
}

void printSummary(Bench& bench)
{
    const auto& cases = bench.cases();
    const int n = static_cast<int>(cases.size());
    std::printf("Click to pixel: %d white spaces on %d boards (%d without a fitting colour), "
                "window ratio %.0f; median of %d runs per case; ms\n",
                n, kBoardCount, bench.skipped(), bench.windowRatio(), kRepeats);
    std::printf("first click of the process with its repaint (cold): %.3f ms\n",
                bench.coldClickMs());
    std::printf("%-46s %8s %8s %8s %8s\n", "", "median", "worst", "slowest", "target");
    const auto setUpClick = [&](int k) { bench.setUpClick(cases[static_cast<std::size_t>(k)]); };
    for (int r = 0; r < static_cast<int>(kRatios.size()); ++r) {
        char what[64];
        std::snprintf(what, sizeof what, "ClickPiece + board render, dpr %.0f", kRatios[static_cast<std::size_t>(r)]);
        printRow(what,
                 measure(n, setUpClick,
                         [&](int k) { return bench.click(cases[static_cast<std::size_t>(k)], r); }),
                 r == 0 ? 0.3 : 0.6);
    }
    printRow("ClickPiece + window repaint (backing store)",
             measure(n, setUpClick,
                     [&](int k) { return bench.click(cases[static_cast<std::size_t>(k)], -1); }),
             bench.windowRatio() > 1.5 ? 0.6 : 0.3);
    if (QAccessible::isActive()) {
        // The platform's own bridge, which sends every notice to the AT-SPI clients that listen
        // (bench/atspi_click.sh runs this with one).
        printRow("press action + window repaint, AT-SPI client",
                 measure(n, setUpClick,
                         [&](int k) { return bench.press(cases[static_cast<std::size_t>(k)]); }),
                 bench.windowRatio() > 1.5 ? 0.6 : 0.3);
        printRow("  the same until told to the AT-SPI client",
                 measure(n, setUpClick,
                         [&](int k) { return bench.pressAndTell(cases[static_cast<std::size_t>(k)]); }),
                 1.0);
    } else {
        // With the bridge active every press is told to its clients: a press without one can only
        // be measured here.
        printRow("press action + window repaint, no client",
                 measure(n, setUpClick,
                         [&](int k) { return bench.press(cases[static_cast<std::size_t>(k)]); }),
                 bench.windowRatio() > 1.5 ? 0.6 : 0.3);
        const ActiveClient client;
        printRow("press action + window repaint, active client",
                 measure(n, setUpClick,
                         [&](int k) { return bench.press(cases[static_cast<std::size_t>(k)]); }),
                 bench.windowRatio() > 1.5 ? 0.6 : 0.3);
        if (ActiveClient::readChars == 0) {
            std::printf("(the active client was told nothing: no bridge on this platform; "
                        "bench/atspi_click.sh measures with one)\n");
        }
    }
    for (int r = 0; r < static_cast<int>(kRatios.size()); ++r) {
        for (bool fromTitle : {true, false}) {
            char what[64];
            std::snprintf(what, sizeof what, "StartBoard + client render, dpr %.0f, %s",
                          kRatios[static_cast<std::size_t>(r)], fromTitle ? "from title" : "in play");
            printRow(what,
                     measure(
                         kBoardCount, [&](int k) { bench.setUpBoard(k + 1, fromTitle); },
                         [&](int k) { return bench.boardCommand(k + 1, r); }),
                     2.0);
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

// One Google Benchmark case cycling through the click cases; `timed` does the measured work of
// one and returns its milliseconds. Setting up is not timed.
template <class Timed>
void registerClickLoop(const std::string& name, Bench& bench, Timed timed)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&bench, timed](benchmark::State& state) {
                                     const auto& cases = bench.cases();
                                     std::size_t k = 0;
                                     for (auto _ : state) {
                                         const ClickCase& c = cases[k];
                                         k = (k + 1) % cases.size();
                                         bench.setUpClick(c);
                                         state.SetIterationTime(timed(c) / 1000.0);
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

// The same work as Google Benchmark cases.
void registerBenchmarks(Bench& bench)
{
    for (int r = 0; r < static_cast<int>(kRatios.size()); ++r) {
        const std::string ratio = std::to_string(static_cast<int>(kRatios[static_cast<std::size_t>(r)]));
        registerClickLoop("ClickAndRender/dpr:" + ratio, bench,
                          [&bench, r](const ClickCase& c) { return bench.click(c, r); });
    }
    registerClickLoop("AccessiblePressAndWindowRepaint", bench,
                      [&bench](const ClickCase& c) { return bench.press(c); });
    registerClickLoop("ClickAndWindowRepaint", bench,
                      [&bench](const ClickCase& c) { return bench.click(c, -1); });
    for (int r = 0; r < static_cast<int>(kRatios.size()); ++r) {
        const std::string ratio = std::to_string(static_cast<int>(kRatios[static_cast<std::size_t>(r)]));
        for (bool fromTitle : {true, false}) {
            const std::string name =
                "BoardCommand/dpr:" + ratio + (fromTitle ? "/from_title" : "/in_play");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&bench, r, fromTitle](benchmark::State& state) {
                                             int board = 1;
                                             for (auto _ : state) {
                                                 bench.setUpBoard(board, fromTitle);
                                                 state.SetIterationTime(bench.boardCommand(board, r) /
                                                                        1000.0);
                                                 board = board % kBoardCount + 1;
                                             }
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

}  // namespace
}  // namespace pigmora::ui

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pigmora::ui::Bench bench;
    if (!bench.rendersTheClick()) return 1;
    pigmora::ui::printSummary(bench);
    pigmora::ui::registerBenchmarks(bench);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
