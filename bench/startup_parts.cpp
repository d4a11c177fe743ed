// Where the game's own start-up work goes, measured inside one fresh process on the platform it is
// started with (bench/startup.sh runs it under Xvfb). First a bare main window with a menu bar is
// built, shown and painted, so that what every Qt program pays once (platform, font database,
// style) is behind us. Then, each on a steady clock, in milliseconds:
//   icon_first, cursors_first
//                   the window icon and the two brush cursors, each drawn for the first time
//   title_first     the title picture for the first time, as the game gets it at start-up:
//                   loaded where the build stored it for this ratio, else drawn (its fonts
//                   chosen and their glyphs made for the first time)
//   bare_window     another bare window: constructor, show, until its first paint is done
//   game_window     the game's main window: the same
//   own             game_window - bare_window: what the game adds to a bare window on the main
//                   thread, the title drawing running beside it
//   icon, palette_cursor, board_cursor, title
//                   each picture on its own, the median of 15 calls
//   title_drawn     the title picture drawn by the code whatever the build stored, the same way
// Prints key=value pairs on one line.

#include "common/layout.h"
#include "window/main_window.h"
#include "pictures/pictures.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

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
    using namespace pigmora::layout;
    const int menuHeight = w->menuBar()->sizeHint().height();
    w->setGeometry(kClientOrigin.x, kClientOrigin.y - menuHeight, kClientSize.width,
                   kClientSize.height + menuHeight);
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

template <class MakeWindow>
double windowMs(MakeWindow make)
{
    const Clock::time_point t0 = Clock::now();
    auto w = make();
    showAndPaint(*w);
    return msSince(t0);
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
    const qreal ratio = bareWindow()->devicePixelRatioF();

    Clock::time_point t0 = Clock::now();
    (void)pigmora::ui::windowIcon();
    const double iconFirst = msSince(t0);
    t0 = Clock::now();
    (void)pigmora::ui::paletteCursor(ratio);
    (void)pigmora::ui::boardCursor(ratio);
    const double cursorsFirst = msSince(t0);

    t0 = Clock::now();
    (void)QPixmap::fromImage(pigmora::ui::pictureImage(pigmora::ui::Picture::Title, ratio));
    const double titleFirst = msSince(t0);

    const double bare = windowMs(bareWindow);
    const double game = windowMs([] { return std::make_unique<pigmora::ui::MainWindow>(); });

    const double icon = medianMs([] { (void)pigmora::ui::windowIcon(); });
    const double palette = medianMs([ratio] { (void)pigmora::ui::paletteCursor(ratio); });
    const double board = medianMs([ratio] { (void)pigmora::ui::boardCursor(ratio); });
    using pigmora::ui::Picture;
    const double title = medianMs(
        [ratio] { (void)QPixmap::fromImage(pigmora::ui::pictureImage(Picture::Title, ratio)); });
    const double titleDrawn =
        medianMs([ratio] { (void)pigmora::ui::drawPicture(Picture::Title, ratio); });

    std::printf("icon_first=%.3f cursors_first=%.3f title_first=%.3f bare_window=%.3f "
                "game_window=%.3f own=%.3f icon=%.3f palette_cursor=%.3f board_cursor=%.3f "
                "title=%.3f title_drawn=%.3f\n",
                iconFirst, cursorsFirst, titleFirst, bare, game, game - bare, icon, palette, board,
                title, titleDrawn);
    return 0;
}
