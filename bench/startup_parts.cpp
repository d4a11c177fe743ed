// Where the game's start-up time goes beyond the toolkit's, measured inside one fresh process on
// the platform it is started with (bench/startup.sh runs it under Xvfb). First a bare main window
// with a menu bar is built, shown and painted, so that what every Qt program pays once (platform,
// fonts, styles) is behind us. Then, each on a steady clock:
//   bare_window  another such bare window: constructor, show, until its first paint is done
//   game_ctor    the game's main window constructor
//   game_show    the game window: show, until its first paint is done
//   own          game_ctor + game_show - bare_window: what the game adds to a bare window
// and the pictures on their own, warm, the median of 15 calls each: icon (every size the window
// gets), palette_cursor, board_cursor, title (the title picture at the screen's pixel ratio).
// Prints key=value pairs in milliseconds on one line.

#include "main_window.h"
#include "pictures.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::unique_ptr<QMainWindow> bareWindow()
{
    auto w = std::make_unique<QMainWindow>();
    w->setWindowTitle(QStringLiteral("Bare"));
    QMenu* first = w->menuBar()->addMenu(QStringLiteral("&File"));
    first->addAction(QStringLiteral("&New"));
    first->addAction(QStringLiteral("E&xit"));
    QMenu* second = w->menuBar()->addMenu(QStringLiteral("&Help"));
    second->addAction(QStringLiteral("&About"));
    w->setCentralWidget(new QWidget(w.get()));
    const int menuHeight = w->menuBar()->sizeHint().height();
    w->setGeometry(50, 47 - menuHeight, 644, 371 + menuHeight);
    return w;
}

// Sees the client area's first paint.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Shows the window and returns once its first frame has been painted and handed to the platform.
void showAndPaint(QMainWindow& w)
{
    PaintWatch watch;
    w.centralWidget()->installEventFilter(&watch);
    w.show();
    while (!watch.painted) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    w.centralWidget()->removeEventFilter(&watch);
}

double medianMs(const std::function<void()>& work)
{
    std::vector<double> samples;
    for (int i = 0; i < 15; ++i) {
        const Clock::time_point t0 = Clock::now();
        work();
        samples.push_back(msSince(t0));
    }
    std::nth_element(samples.begin(), samples.begin() + 7, samples.end());
    return samples[7];
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    showAndPaint(*bareWindow());

    Clock::time_point t0 = Clock::now();
    showAndPaint(*bareWindow());
    const double bare = msSince(t0);

    t0 = Clock::now();
    auto game = std::make_unique<pigmora::ui::MainWindow>();
    const double ctor = msSince(t0);
    t0 = Clock::now();
    showAndPaint(*game);
    const double frame = msSince(t0);

    const qreal ratio = game->devicePixelRatioF();
    const double icon = medianMs([] { (void)pigmora::ui::windowIcon(); });
    const double palette = medianMs([ratio] { (void)pigmora::ui::paletteCursor(ratio); });
    const double board = medianMs([ratio] { (void)pigmora::ui::boardCursor(ratio); });
    const double title = medianMs([ratio] { (void)pigmora::ui::titlePicture(ratio); });

    std::printf("bare_window=%.3f game_ctor=%.3f game_show=%.3f own=%.3f icon=%.3f "
                "palette_cursor=%.3f board_cursor=%.3f title=%.3f\n",
                bare, ctor, frame, ctor + frame - bare, icon, palette, board, title);
    return 0;
}
