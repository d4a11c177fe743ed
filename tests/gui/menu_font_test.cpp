// The menus keep the system's menu font, and on a system with only the fonts the game installs
// that font is a proportional sans serif, not the monospaced face fontconfig falls back to when
// fonts-liberation is the only family it has.

#include "window/main_window.h"
#include "qt_app.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace pigmora::ui {
namespace {

const auto* const kApp =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);

TEST(MenuFont, IsTheSystemsProportionalMenuFont)
{
    MainWindow window;
    QMenuBar* bar = window.menuBar();
    ASSERT_FALSE(bar->actions().isEmpty());
    QMenu* game = bar->actions().first()->menu();
    ASSERT_NE(game, nullptr);

    for (const QWidget* widget : {static_cast<const QWidget*>(bar), static_cast<const QWidget*>(game)}) {
        SCOPED_TRACE(widget->metaObject()->className());
        const QFont font = widget->font();
        EXPECT_EQ(font, QApplication::font(widget)) << "the game set a font of its own";
        const QFontInfo info(font);
        SCOPED_TRACE(info.family().toStdString());
        EXPECT_FALSE(info.fixedPitch());
        // Measured, not taken from the font's word: in a proportional face an i is narrow.
        const QFontMetricsF metrics(font);
        EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("iiiiiiii")),
                  0.6 * metrics.horizontalAdvance(QStringLiteral("WWWWWWWW")));
    }
}

}  // namespace
}  // namespace pigmora::ui
