#include "a11y/accessible_tree.h"

#include "a11y/space_boxes.h"
#include "common/to_qt.h"
#include "dialogs/help_window.h"
#include "widgets/accessible_label.h"
#include "widgets/board_widget.h"
#include "widgets/score_and_palette.h"
#include "space_names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bitset>
#include <iterator>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pigmora::ui {

namespace {

QString colourText(Colour c) { return QString::fromLatin1(colourName(c)); }

// The spaces next to this one. A fixed region has no list of its own; its neighbours are the
// playable spaces that list it.
std::vector<Space> neighbours(Space space)
{
    std::vector<Space> out;
    if (isPlayable(space)) {
        for (Piece p : neighboursOf(space)) out.push_back(spaceOf(p));
    } else {
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space other = spaceAtIndex(i);
            if (areNeighbours(space, other)) out.push_back(other);
        }
    }
    return out;
}

// In reading order, as a listener looks for them on the board; each with its colour, where it
// has one.
QString spaceList(const GameState& state, std::vector<Space> spaces)
{
    std::sort(spaces.begin(), spaces.end(), [](Space a, Space b) {
        return readingCorner(a).before(readingCorner(b));
    });
    QStringList parts;
    for (Space s : spaces) {
        const Colour c = state.colourOf(s);
        parts << (c == Colour::White ? accessibleSpaceName(s)
                                     : QStringLiteral("%1 (%2)").arg(accessibleSpaceName(s),
                                                                     colourText(c).toLower()));
    }
    return parts.join(QStringLiteral(", "));
}

// ---- Blocking behind an end-of-game dialog ----

QSet<const QWidget*>& blockedWindows()
{
    static QSet<const QWidget*> windows;
    return windows;
}

// Whether an end-of-game dialog holds the window that `widget` lies in.
bool blocked(const QWidget* widget)
{
    return widget != nullptr && blockedWindows().contains(widget->window());
}

// Whether the title picture, or any other box in front, covers the whole of `widget`: then the
// player cannot see it, and neither may a client.
bool covered(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr) return false;
    const QObjectList& siblings = parent->children();
    const auto self = std::find(siblings.begin(), siblings.end(), widget);
    for (auto it = self == siblings.end() ? self : std::next(self); it != siblings.end(); ++it) {
        const auto* front = qobject_cast<const QWidget*>(*it);
        if (front != nullptr && !front->isWindow() && front->isVisible() &&
            front->geometry().contains(widget->geometry())) {
            return true;
        }
    }
    return false;
}

// One space of the board: a button (a press is a click on it), valued by its colour. It has no
// object of its own, so the board's interface owns it.
class SpaceAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SpaceAccessible(BoardWidget* board, Space space) : board_(board), space_(space) {}

    const BoardWidget* board() const { return board_.data(); }
    Space space() const { return space_; }

    bool isValid() const override { return !board_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return board_ ? board_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(board_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!board_) return {};
        switch (t) {
        case QAccessible::Name: return accessibleSpaceName(space_);
        case QAccessible::Value: return colourText(board_->state().colourOf(space_));
        case QAccessible::Description:
            return accessibleSpaceDescription(board_->state(), space_,
                                              board_->diagonalPartnersTold());
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    // A box on the screen whose middle lies on the space, where a tool that clicks an item's
    // middle hits this space and no other.
    QRect rect() const override
    {
        if (!board_) return {};
        const QRect box = accessibleSpaceBox(space_);
        return {board_->mapToGlobal(box.topLeft()), box.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !board_ || !board_->isVisible();
        s.offscreen = s.invisible;
        s.disabled = blocked(board_.data());
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Queued, as a real click arrives: an end-of-game dialog it opens must not hold up the
    // assistive tool's call.
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !board_ || blocked(board_.data())) return;
        QMetaObject::invokeMethod(
            board_.data(),
            [board = board_, space = space_] {
                if (board && board->isVisible() && !blocked(board.data())) {
                    board->pressSpace(space);
                }
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<BoardWidget> board_;
    Space space_;
};

// The board: its children are the 64 spaces, in space order, made when first asked for.
class BoardAccessible final : public QAccessibleWidget {
public:
    explicit BoardAccessible(BoardWidget* board)
        : QAccessibleWidget(board, QAccessible::Grouping)
    {
    }
    ~BoardAccessible() override
    {
        for (const QAccessible::Id id : ids_) {
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        }
    }
    BoardAccessible(const BoardAccessible&) = delete;
    BoardAccessible& operator=(const BoardAccessible&) = delete;

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return QStringLiteral("Board");
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return kSpaceCount; }
    QAccessibleInterface* child(int i) const override
    {
        if (i < 0 || i >= kSpaceCount) return nullptr;
        QAccessible::Id& id = ids_[static_cast<std::size_t>(i)];
        if (id == 0) {
            auto* space = new SpaceAccessible(board(), spaceAtIndex(i));
            id = QAccessible::registerAccessibleInterface(space);
        }
        return QAccessible::accessibleInterface(id);
    }
    // The spaces made so far, without making the others.
    QAccessibleInterface* madeChild(int i) const
    {
        const QAccessible::Id id = ids_[static_cast<std::size_t>(i)];
        return id != 0 ? QAccessible::accessibleInterface(id) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* space = dynamic_cast<const SpaceAccessible*>(child);
        return space != nullptr && space->board() == board() ? index(space->space()) : -1;
    }
    // Any point a client sends, up to the ends of the int range: no arithmetic that could
    // overflow before the point is known to lie on the board.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint origin = board()->mapToGlobal(QPoint(0, 0));
        const long long localX = static_cast<long long>(x) - origin.x();
        const long long localY = static_cast<long long>(y) - origin.y();
        if (localX < 0 || localY < 0 || localX >= board()->width() || localY >= board()->height()) {
            return nullptr;
        }
        const std::optional<Piece> piece =
            BoardWidget::pieceAt(QPoint(static_cast<int>(localX), static_cast<int>(localY)));
        return piece ? child(index(spaceOf(*piece))) : nullptr;
    }

private:
    BoardWidget* board() const { return static_cast<BoardWidget*>(widget()); }

    mutable std::array<QAccessible::Id, kSpaceCount> ids_{};
};

// A text the window paints itself: named by its caption with the text after it, since that is
// what readers read of a label, and valued by the text. A number within the label's range is
// also a value through the value interface: that is what carries a change over the platform's
// bus. Covered, as the score is by the title picture, it is not shown.
class LabelAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LabelAccessible(AccessibleLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return label()->text();
        if (t == QAccessible::Name) {
            const QString caption = QAccessibleWidget::text(t);
            return label()->text().isEmpty() ? caption : caption + QLatin1Char(' ') + label()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (covered(widget())) s.invisible = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) {
            return label()->hasNumberRange() ? static_cast<QAccessibleValueInterface*>(this)
                                             : nullptr;
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return label()->text().toInt(); }
    void setCurrentValue(const QVariant&) override {}  // read only
    QVariant maximumValue() const override { return label()->highest(); }
    QVariant minimumValue() const override { return label()->lowest(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    const AccessibleLabel* label() const { return static_cast<const AccessibleLabel*>(widget()); }
};

// A palette box: one of four choices of which one is chosen, read as a radio button that is
// checked while its colour is the chosen one; a press clicks it. Not Qt's own checkable button:
// its toggle action would tick a box without choosing its colour.
class PaletteAccessible final : public QAccessibleWidget {
public:
    explicit PaletteAccessible(PaletteBox* box) : QAccessibleWidget(box, QAccessible::RadioButton) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->isChosen();
        if (covered(widget())) s.invisible = true;
        if (blocked(widget())) s.disabled = true;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && !blocked(widget()) && !covered(widget())) box()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    PaletteBox* box() const { return static_cast<PaletteBox*>(widget()); }
};

// An end-of-game dialog asks one question about the game that has just ended: read as a message
// box, whose texts a reader speaks when it opens, and which its description holds as well (the
// final score, the comment and the question, in reading order).
class EndDialogAccessible final : public QAccessibleWidget {
public:
    explicit EndDialogAccessible(QWidget* dialog) : QAccessibleWidget(dialog, QAccessible::AlertMessage)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description) return QAccessibleWidget::text(t);
        QStringList texts;
        for (QObject* child : widget()->children()) {
            if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return texts.join(QLatin1Char(' '));
    }
};

bool isEndDialog(const QObject* object)
{
    return object->objectName() == QLatin1String("frmWin") ||
           object->objectName() == QLatin1String("frmLose");
}

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(BoardWidget::staticMetaObject.className())) {
        if (auto* board = qobject_cast<BoardWidget*>(object)) return new BoardAccessible(board);
    }
    if (className == QLatin1String(AccessibleLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<AccessibleLabel*>(object)) return new LabelAccessible(label);
    }
    if (className == QLatin1String(PaletteBox::staticMetaObject.className())) {
        if (auto* box = qobject_cast<PaletteBox*>(object)) return new PaletteAccessible(box);
    }
    // The help window is a window of its own, but it is read as what it is: a dialog that
    // explains the game, its texts in order.
    if (className == QLatin1String(HelpWindow::staticMetaObject.className())) {
        if (auto* help = qobject_cast<QWidget*>(object)) {
            return new QAccessibleWidget(help, QAccessible::Dialog);
        }
    }
    if (className == QLatin1String(QDialog::staticMetaObject.className()) && isEndDialog(object)) {
        if (auto* dialog = qobject_cast<QWidget*>(object)) return new EndDialogAccessible(dialog);
    }
    return nullptr;
}

void send(QAccessibleInterface* iface, QAccessible::Event type)
{
    if (iface == nullptr) return;
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

void sendDisabledChange(QAccessibleInterface* iface)
{
    if (iface == nullptr) return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(iface, changed);
    QAccessible::updateAccessibility(&event);
}

BoardAccessible* boardInterface(BoardWidget& board)
{
    return dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(&board));
}

// The spaces whose descriptions change with a space's colour: the space, its neighbours and,
// where they are told, its diagonal partners.
std::vector<Space> toldOf(const BoardWidget& board, Space space)
{
    std::vector<Space> out{space};
    const std::vector<Space> next = neighbours(space);
    out.insert(out.end(), next.begin(), next.end());
    if (board.diagonalPartnersTold()) {
        const std::span<const Space> partners = diagonalPartnersOf(space);
        out.insert(out.end(), partners.begin(), partners.end());
    }
    return out;
}

// ---- Telling clients what changed ----

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Where the toolkit has no announcement of its own: a notification, which readers speak when it
// shows. It has no object and no place in the tree, so it is never met in a review of the window.
class NoticeAccessible final : public QAccessibleInterface {
public:
    explicit NoticeAccessible(QWidget* window) : window_(window) {}

    void setMessage(const QString& message) { message_ = message; }

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(window_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? message_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> window_;
    QString message_;
};
#endif

// Gathers what the widgets of one window signal while a click or a command runs and tells it
// once the event loop takes over again: every description once, however often the game showed
// the space, and one sentence for what the player did.
class Teller final : public QObject {
public:
    explicit Teller(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kName));
    }
    ~Teller() override
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        for (const QAccessible::Id id : noticeIds_) QAccessible::deleteAccessibleInterface(id);
#endif
    }
    Teller(const Teller&) = delete;
    Teller& operator=(const Teller&) = delete;

    // The window's own, made when first needed.
    static Teller& of(QWidget& widget)
    {
        if (Teller* teller = find(widget)) return *teller;
        return *new Teller(widget.window());
    }
    static Teller* find(QWidget& widget)
    {
        return dynamic_cast<Teller*>(widget.window()->findChild<QObject*>(
            QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

    void spaceShown(BoardWidget& board, Space space)
    {
        if (!QAccessible::isActive()) return;
        board_ = &board;
        for (Space s : toldOf(board, space)) described_.set(static_cast<std::size_t>(index(s)));
        if (isPlayingColour(board.state().colourOf(space))) coloured_ = space;
        schedule();
    }
    void allSpacesShown(BoardWidget& board)
    {
        if (!QAccessible::isActive()) return;
        board_ = &board;
        described_.set();
        coloured_.reset();
        schedule();
    }
    void scoreShown(AccessibleLabel& label)
    {
        if (!QAccessible::isActive()) return;
        score_ = &label;
        scoreChanged_ = true;
        schedule();
    }
    void watchScore(AccessibleLabel& label) { score_ = &label; }
    void say(const QString& message)
    {
        if (!QAccessible::isActive()) return;
        said_ << message;
        schedule();
    }
    void viewChanged(BoardWidget& board)
    {
        if (!QAccessible::isActive()) return;
        board_ = &board;
        viewChanged_ = true;
        schedule();
    }

    void flush()
    {
        scheduled_ = false;
        if (!QAccessible::isActive()) {
            clear();
            return;
        }
        // A new board, or a board that appears, is made anew: clients read all of it afresh, and
        // are not flooded with a notice for each of its spaces (readers drop a flood, and with
        // it what they were to say).
        bool renewed = false;
        if (viewChanged_) renewed = tellView();
        if (!renewed && described_.all() && board_ && board_->isVisible()) {
            renew(*board_);
            renewed = true;
        }
        if (!renewed && board_ && board_->isVisible()) {
            BoardAccessible* iface = boardInterface(*board_);
            for (int i = 0; i < kSpaceCount && iface != nullptr; ++i) {
                if (described_.test(static_cast<std::size_t>(i))) {
                    send(iface->child(i), QAccessible::DescriptionChanged);
                }
            }
        }
        QString sentence;
        if (coloured_ && board_) {
            const Colour c = board_->state().colourOf(*coloured_);
            sentence = QStringLiteral("%1 %2").arg(accessibleSpaceName(*coloured_),
                                                   colourText(c).toLower());
        }
        if (scoreChanged_ && score_) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(score_.data())) {
                const QString text = score_->text();
                QAccessibleValueChangeEvent changed(
                    iface, score_->hasNumberRange() ? QVariant(text.toInt()) : QVariant(text));
                QAccessible::updateAccessibility(&changed);
                send(iface, QAccessible::NameChanged);
            }
        }
        // The score after every colouring, also the one that scores no point.
        if (!sentence.isEmpty() && score_) sentence += QStringLiteral(", score ") + score_->text();
        QStringList sentences = said_;
        if (!sentence.isEmpty()) sentences << sentence;
        clear();
        for (const QString& s : sentences) announce(s);
    }

private:
    static constexpr const char* kName = "pigmora-a11y-teller";
    static constexpr auto kFlush = static_cast<QEvent::Type>(QEvent::User + 1);

    // Posted below the priority of the repaint that the change asked for, so that the event loop
    // puts the new pixels on the screen first and tells clients after.
    void schedule()
    {
        if (scheduled_) return;
        scheduled_ = true;
        QCoreApplication::postEvent(this, new QEvent(kFlush), Qt::LowEventPriority - 1);
    }

    bool event(QEvent* event) override
    {
        if (event->type() != kFlush) return QObject::event(event);
        if (scheduled_) flush();
        return true;
    }

    void clear()
    {
        described_.reset();
        coloured_.reset();
        scoreChanged_ = false;
        viewChanged_ = false;
        said_.clear();
    }

    // A client holds what it read of an element, states too, and hears only of some of their
    // changes ("showing", never "visible"). What a change of view hides says so; what it shows
    // is made anew, so that a client reads it afresh, and its parent tells of the exchange.
    // Whether the board was made anew.
    bool tellView()
    {
        if (!board_) return false;
        QWidget* strip = board_->parentWidget();
        if (strip == nullptr) return false;
        std::vector<QWidget*> elements{board_.data()};
        for (QObject* child : strip->children()) {
            if (qobject_cast<PaletteBox*>(child) || qobject_cast<AccessibleLabel*>(child)) {
                elements.push_back(static_cast<QWidget*>(child));
            }
        }
        bool boardRenewed = false;
        for (QWidget* element : elements) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(element);
            if (iface == nullptr) continue;
            if (!iface->state().invisible) {
                renew(*element);
                boardRenewed = boardRenewed || element == board_.data();
            } else if (element == board_.data()) {
                // The board itself says so through the toolkit; its spaces do here.
                if (BoardAccessible* b = boardInterface(*board_)) {
                    for (int i = 0; i < kSpaceCount; ++i) send(b->madeChild(i), QAccessible::ObjectHide);
                }
            } else {
                send(iface, QAccessible::ObjectHide);
            }
        }
        return boardRenewed;
    }

    static void renew(QWidget& element)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&element);
        if (iface == nullptr) return;
        send(iface, QAccessible::ObjectDestroyed);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        send(QAccessible::queryAccessibleInterface(&element), QAccessible::ObjectCreated);
    }

    void announce(const QString& sentence)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent event(window_.data(), sentence);
        QAccessible::updateAccessibility(&event);
#else
        if (!window_) return;
        // A notice of its own for each sentence: a reader reads it when it comes to the event,
        // and one notice told again would by then say only the latest.
        auto* notice = new NoticeAccessible(window_);
        notice->setMessage(sentence);
        noticeIds_.push_back(QAccessible::registerAccessibleInterface(notice));
        send(notice, QAccessible::ObjectShow);
        if (noticeIds_.size() > kNoticesKept) {
            QAccessible::deleteAccessibleInterface(noticeIds_.front());
            noticeIds_.erase(noticeIds_.begin());
        }
#endif
    }

    QPointer<QWidget> window_;
    QPointer<BoardWidget> board_;
    QPointer<AccessibleLabel> score_;
    std::bitset<kSpaceCount> described_;
    std::optional<Space> coloured_;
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

// Shows and hides of the views' widgets, as the toolkit delivers them.
class ViewWatcher final : public QObject {
public:
    ViewWatcher(QWidget& title, BoardWidget& board) : QObject(&board), title_(&title), board_(&board)
    {
        title.installEventFilter(this);
        board.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && title_ && board_ &&
            (watched == title_.data() || watched == board_.data())) {
            Teller::of(*board_).viewChanged(*board_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> title_;
    QPointer<BoardWidget> board_;
};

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
    for (BoardWidget* board : window.findChildren<BoardWidget*>()) {
        if (BoardAccessible* iface = boardInterface(*board)) {
            for (int i = 0; i < kSpaceCount; ++i) elements.push_back(iface->madeChild(i));
        }
    }
    for (QAccessibleInterface* iface : elements) sendDisabledChange(iface);
}

}  // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    (void)installed;
}

QString accessibleSpaceName(Space space) { return toQString(spaceName(space)); }

QString accessibleSpaceDescription(const GameState& state, Space space, bool diagonals)
{
    // The colour first: it is what changes, and what a listener wants first. Then what a player
    // needs to choose a colour: the spaces next to it and theirs.
    QString text = QStringLiteral("%1. Next to %2.")
                       .arg(colourText(state.colourOf(space)), spaceList(state, neighbours(space)));
    if (diagonals) {
        const std::span<const Space> partners = diagonalPartnersOf(space);
        if (!partners.empty()) {
            text += QStringLiteral(" Diagonal to %1.")
                        .arg(spaceList(state, {partners.begin(), partners.end()}));
        }
    }
    return text;
}

void announceChangesOf(BoardWidget& board)
{
    QObject::connect(&board, &BoardWidget::spaceShown, &board,
                     [&board](Space space) { Teller::of(board).spaceShown(board, space); });
    QObject::connect(&board, &BoardWidget::allSpacesShown, &board,
                     [&board] { Teller::of(board).allSpacesShown(board); });
}

void announceChangesOf(PaletteBox& box)
{
    QObject::connect(&box, &PaletteBox::chosenChanged, &box, [&box] {
        if (!QAccessible::isActive()) return;
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(&box, changed);
        QAccessible::updateAccessibility(&event);
    });
    // Every click, also on the colour already chosen: the player hears which one it is.
    QObject::connect(&box, &QAbstractButton::clicked, &box, [&box] {
        Teller::of(box).say(QStringLiteral("%1 chosen").arg(colourText(box.colour())));
    });
}

void announceChangesOf(AccessibleLabel& label)
{
    Teller::of(label).watchScore(label);
    QObject::connect(&label, &AccessibleLabel::textChanged, &label,
                     [&label] { Teller::of(label).scoreShown(label); });
}

void announceViewChangesOf(QWidget& title, BoardWidget& board) { new ViewWatcher(title, board); }

void announceBoardShown(QWidget& window, int boardNumber)
{
    Teller::of(window).say(QStringLiteral("Board %1 shown").arg(boardNumber));
}

void announcePendingChanges(QWidget& window)
{
    if (Teller* teller = Teller::find(window)) teller->flush();
}

ModalBlock::ModalBlock(QMainWindow& window) : window_(&window)
{
    blockedWindows().insert(&window);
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
    blockedWindows().remove(window_.data());
    for (const QPointer<QAction>& action : disabled_) {
        if (action) action->setEnabled(true);
    }
    QMenuBar* bar = window_->menuBar();
    bar->setPalette(menuBarHadPalette_ ? menuBarPalette_ : QPalette());
    tellEnabledChanged(*window_);
}

}  // namespace pigmora::ui
