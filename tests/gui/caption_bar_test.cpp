// The caption bar that the end-of-game dialogs draw for themselves on Wayland: the caption whole
// and inside the bar, at the dialogs' own widths, and a caption too long for its bar shrunk
// rather than cut. Off Wayland the dialog is left to the window manager's frame.

#include "common/fonts.h"
#include "common/layout.h"
#include "dialogs/caption_bar.h"
#include "qt_app.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace pigmora;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);

QImage drawn(const QString& caption, int width, bool active)
{
    QImage image(width, ui::captionBarHeight(), QImage::Format_RGB32);
    QPainter painter(&image);
    ui::paintCaptionBar(painter, image.rect(), caption, active);
    return image;
}

// The first and last columns with a pixel that is not the bar's colour.
std::pair<int, int> inkColumns(const QImage& image)
{
    const QRgb bar = image.pixel(0, 0);
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != bar) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST(CaptionBar, TheCaptionIsDrawnWholeInsideTheBar)
{
    const struct {
        const char* caption;
        int width;
        bool fullSize;  // drawn in the dialogs' bold face, unshrunk
    } cases[] = {
        {"Congratulations - You're A Winner!", layout::kWinDialogRect.width, true},
        {"Sorry, You Lose!", layout::kLoseDialogRect.width, true},
        {"Congratulations - You're A Winner!", layout::kLoseDialogRect.width, false},
    };
    const QFontMetrics metrics(ui::uiFont(ui::TextSize::Normal, true));
    for (const auto& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        for (const bool active : {true, false}) {
            const QImage image = drawn(caption, c.width, active);
            const auto [left, right] = inkColumns(image);
            SCOPED_TRACE(std::string(c.caption) + " in " + std::to_string(c.width) +
                         (active ? " active" : " inactive"));
            ASSERT_LE(left, right) << "nothing drawn";
            // Cut at neither end: clear of both edges of the bar.
            EXPECT_GE(left, 2);
            EXPECT_LE(right, c.width - 3);
            if (c.fullSize) {
                // As wide as the whole caption in its face: no ellipsis, nothing left out.
                EXPECT_NEAR(right - left + 1, metrics.horizontalAdvance(caption), 3);
            }
        }
    }
    EXPECT_NE(drawn(QStringLiteral("Sorry, You Lose!"), 174, true).pixel(0, 0),
              drawn(QStringLiteral("Sorry, You Lose!"), 174, false).pixel(0, 0))
        << "the active and the inactive bar look the same";
}

TEST(CaptionBar, OffWaylandTheDialogKeepsTheWindowManagersFrame)
{
    ASSERT_FALSE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setFixedSize(174, 140);
    auto* label = new QLabel(QStringLiteral("Try Again?"), &dialog);
    label->move(24, 64);
    auto* frame = new ui::OwnCaptionFrame(&dialog);
    frame->beforeShow();
    dialog.show();
    EXPECT_FALSE(frame->owned());
    EXPECT_EQ(dialog.size(), QSize(174, 140));
    EXPECT_EQ(label->pos(), QPoint(24, 64));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    dialog.hide();
}

}  // namespace
