#include "a11y/modal_block.h"

#include "a11y/board_accessible.h"
#include "a11y/change_announcer.h"
#include "widgets/accessible_label.h"
#include "widgets/board_widget.h"
#include "widgets/score_and_palette.h"

#include <QAccessible>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace pigmora::ui {

namespace {

// The mark lives on the window itself, so that it goes with the window and no list of windows
// outlives them; a count, as blocks may overlap while one dialog closes and the next opens.
constexpr const char* kDialogBlocks = "pigmoraDialogBlocks";

void addBlock(QWidget& window, int delta)
{
    window.setProperty(kDialogBlocks, window.property(kDialogBlocks).toInt() + delta);
}

void collectActions(const QList<QAction*>& actions, QList<QAction*>& out)
{
    for (QAction* action : actions) {
        out << action;
        if (QMenu* menu = action->menu()) collectActions(menu->actions(), out);
    }
}

void collectInterfaces(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& out)
{
    if (iface == nullptr) return;
    out.push_back(iface);
    for (int i = 0; i < iface->childCount(); ++i) collectInterfaces(iface->child(i), out);
}

// Tells an active client that the window's pressable elements changed their enabled state.
void tellEnabledChanged(QMainWindow& window)
{
    if (!QAccessible::isActive()) return;
    std::vector<QAccessibleInterface*> elements;
    collectInterfaces(QAccessible::queryAccessibleInterface(window.menuBar()), elements);
    for (PaletteBox* box : window.findChildren<PaletteBox*>()) {
        elements.push_back(QAccessible::queryAccessibleInterface(box));
    }
    for (AccessibleLabel* label : window.findChildren<AccessibleLabel*>()) {
        elements.push_back(QAccessible::queryAccessibleInterface(label));
    }
    for (BoardWidget* board : window.findChildren<BoardWidget*>()) {
        if (BoardAccessible* iface = BoardAccessible::of(*board)) {
            elements.push_back(iface);
            for (int i = 0; i < kSpaceCount; ++i) elements.push_back(iface->madeChild(i));
        }
    }
    tellEnabledChangesPaced(window, elements);
}

}  // namespace

bool blockedByDialog(const QWidget* widget)
{
    return widget != nullptr && widget->window()->property(kDialogBlocks).toInt() > 0;
}

ModalBlock::ModalBlock(QMainWindow& window) : window_(&window)
{
    addBlock(window, 1);
    QMenuBar* bar = window.menuBar();
    // Disabled entries are drawn grey; the bar keeps its look, the menus are closed.
    menuBarHadPalette_ = bar->testAttribute(Qt::WA_SetPalette);
    menuBarPalette_ = bar->palette();
    QPalette same = menuBarPalette_;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        same.setBrush(QPalette::Disabled, r, menuBarPalette_.brush(QPalette::Inactive, r));
    }
    bar->setPalette(same);
    QList<QAction*> actions;
    collectActions(bar->actions(), actions);
    for (QAction* action : actions) {
        if (action->isEnabled()) {
            disabled_ << action;
            action->setEnabled(false);
        }
    }
    tellEnabledChanged(window);
}

ModalBlock::~ModalBlock()
{
    if (!window_) return;
    addBlock(*window_, -1);
    for (const QPointer<QAction>& action : disabled_) {
        if (action) action->setEnabled(true);
    }
    QMenuBar* bar = window_->menuBar();
    bar->setPalette(menuBarHadPalette_ ? menuBarPalette_ : QPalette());
    tellEnabledChanged(*window_);
}

}  // namespace pigmora::ui
