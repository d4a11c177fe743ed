// The menus' check-mark style over a long session: opening a menu again and again, with a
// submenu entry highlighted as keyboard opening leaves it, must not keep memory. The base style
// draws that entry's arrow with a palette changed for the one paint; each such palette is new to
// the pixmap cache, so every opening would file one more arrow there.

#include "widgets/menu_style.h"
#include "qt_app.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime; its header is not installed with every compiler.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace pigmora::ui {
namespace {

const auto* const kApp = testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);

// Heap bytes in use, as the allocator in this build counts them.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The Game menu's shape: a submenu entry first, checkable entries below it.
struct MenuFixture {
    explicit MenuFixture(QStyle* style)
    {
        submenu = menu.addMenu(QStringLiteral("&Board"));
        for (int n = 1; n <= 3; ++n) {
            QAction* entry = submenu->addAction(QStringLiteral("&%1").arg(n));
            entry->setCheckable(true);
            entry->setChecked(n == 2);
        }
        menu.addSeparator();
        menu.addAction(QStringLiteral("E&xit"));
        if (style != nullptr) {
            menu.setStyle(style);
            submenu->setStyle(style);
        }
    }

    void openAndClose()
    {
        menu.popup(QPoint(40, 40));
        menu.setActiveAction(submenu->menuAction());  // as Alt+G leaves it
        QImage drawn(menu.size(), QImage::Format_ARGB32_Premultiplied);
        menu.render(&drawn);
        menu.hide();
        QCoreApplication::processEvents();
    }

    QMenu menu;
    QMenu* submenu = nullptr;
};

std::ptrdiff_t growthOver(MenuFixture& fixture, int openings)
{
    for (int i = 0; i < 50; ++i) fixture.openAndClose();  // warm-up: fonts, the first pictures
    const std::size_t before = heapInUse();
    for (int i = 0; i < openings; ++i) fixture.openAndClose();
    return static_cast<std::ptrdiff_t>(heapInUse()) - static_cast<std::ptrdiff_t>(before);
}

constexpr int kOpenings = 400;
// Without the style's care each opening keeps about 1.1 kB (an arrow picture and its key).
constexpr std::ptrdiff_t kAllowedGrowth = 64 * 1024;

TEST(MenuStyleTest, OpeningAMenuAgainAndAgainKeepsNoMemory)
{
    QPixmapCache::clear();
    auto* style = new CheckMarksOnly;
    MenuFixture fixture(style);
    style->setParent(&fixture.menu);
    EXPECT_LT(growthOver(fixture, kOpenings), kAllowedGrowth) << kOpenings << " openings";
}

// The same fixture with the base style alone shows that the test can see the growth.
TEST(MenuStyleTest, TheBaseStyleAloneKeepsAPictureForEveryOpening)
{
    QPixmapCache::clear();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    MenuFixture fixture(fusion.get());
    EXPECT_GT(growthOver(fixture, kOpenings), 2 * kAllowedGrowth) << kOpenings << " openings";
}

}  // namespace
}  // namespace pigmora::ui
