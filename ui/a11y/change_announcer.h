#pragma once

// What an active accessibility client is told when a click or a command changed something.
// Changes are gathered while the click or the command runs and told once each when it has ended:
// a space's new colour with the new score in one sentence, the colour a palette click chose, the
// board a board command showed. Nothing of it runs while no client is active beyond a check of
// QAccessible::isActive().

#include "game.h"

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <bitset>
#include <cstddef>
#include <optional>
#include <vector>

class QEvent;
class QWidget;

namespace pigmora::ui {

class AccessibleLabel;
class BoardWidget;
class PaletteBox;

// Gathers what the widgets of one window signal while a click or a command runs and tells it
// once the event loop takes over again: every description once, however often the game showed
// the space, and one sentence for what the player did. One for a window, a child of it, which the
// window holds; the widgets it watches lie in that window.
class ChangeAnnouncer final : public QObject {
public:
    explicit ChangeAnnouncer(QWidget& window);
    ~ChangeAnnouncer() override;
    ChangeAnnouncer(const ChangeAnnouncer&) = delete;
    ChangeAnnouncer& operator=(const ChangeAnnouncer&) = delete;

    // The spaces that the board shows anew.
    void watch(BoardWidget& board);
    // A click on a palette box, also on the colour already chosen, and its check mark.
    void watch(PaletteBox& box);
    // The score, told with every colouring.
    void watchScore(AccessibleLabel& score);
    // The two views: `title` covers the palette and the score, and the board appears and vanishes
    // with its view. Clients are told of every element that a change of view shows or hides.
    void watchViews(QWidget& title, BoardWidget& board);

    // After the board command: the board is shown, with its number.
    void boardShown(int boardNumber);
    // Tells what is gathered at once, before a dialog takes over the screen.
    void tellPending();

private:
    void spaceShown(BoardWidget& board, Space space);
    void allSpacesShown(BoardWidget& board);
    void scoreShown(AccessibleLabel& label);
    void say(const QString& message);
    void viewChanged(BoardWidget& board);

    void schedule();
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void clear();
    bool tellView();
    static void renew(QWidget& element);
    void announce(const QString& sentence);

    QPointer<QWidget> window_;
    QPointer<BoardWidget> board_;
    QPointer<AccessibleLabel> score_;
    QPointer<QWidget> title_;           // the views whose shows and hides are told
    QPointer<BoardWidget> viewBoard_;
    std::bitset<kSpaceCount> described_;
    std::optional<Space> coloured_;
    bool boardFocused_ = false;
    bool scoreChanged_ = false;
    bool viewChanged_ = false;
    QStringList said_;
    bool scheduled_ = false;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The last few, for a reader that comes to them late.
    static constexpr std::size_t kNoticesKept = 64;
    std::vector<QAccessible::Id> noticeIds_;
#endif
};

// Tells an active client that these elements changed their enabled state: after a pause, and a
// few at a time. All at once they are a flood, which readers prune, and with it what they were to
// say (the dialog that came with the change, the click's notice before it). Each is told with the
// state it has when its turn comes; one told already and gone since is skipped. The elements are
// the window's, and wait with it: a later call adds to the same turn.
void tellEnabledChangesPaced(QWidget& window, const std::vector<QAccessibleInterface*>& elements);

}  // namespace pigmora::ui
