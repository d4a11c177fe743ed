#include "a11y/change_announcer.h"

#include "a11y/attached_text.h"
#include "a11y/board_accessible.h"
#include "widgets/accessible_label.h"
#include "widgets/board_widget.h"
#include "widgets/score_and_palette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace pigmora::ui {

namespace {

constexpr auto kFlush = static_cast<QEvent::Type>(QEvent::User + 1);

void send(QAccessibleInterface* iface, QAccessible::Event type)
{
    if (iface == nullptr) return;
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Where the toolkit has no announcement of its own: a notification, which readers speak when it
// shows. It has no object and no place in the tree, so it is never met in a review of the window.
// Its message is its one label's, the one child inside it, since readers braille a notification
// from the labels inside it and speak them with it; it has no name of its own, which readers
// would take for the label's and drop the label.
class NoticeAccessible final : public QAccessibleInterface {
public:
    explicit NoticeAccessible(QWidget* window) : window_(window) {}
    ~NoticeAccessible() override
    {
        if (textId_ != 0) QAccessible::deleteAccessibleInterface(textId_);
    }
    NoticeAccessible(const NoticeAccessible&) = delete;
    NoticeAccessible& operator=(const NoticeAccessible&) = delete;

    void setMessage(const QString& message)
    {
        textId_ = QAccessible::registerAccessibleInterface(
            new AttachedTextAccessible(this, [message] { return message; }));
    }

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(window_.data());
    }
    QAccessibleInterface* child(int i) const override
    {
        return i == 0 && textId_ != 0 ? QAccessible::accessibleInterface(textId_) : nullptr;
    }
    int childCount() const override { return textId_ != 0 ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        return c != nullptr && c == child(0) ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> window_;
    QAccessible::Id textId_ = 0;
};
#endif

// The enabled states still to tell, by id, in their order: one for each window, living with it.
class EnabledPacer final : public QObject {
    Q_OBJECT
public:
    explicit EnabledPacer(QObject* parent) : QObject(parent)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &EnabledPacer::tellSome);
    }

    void add(const std::vector<QAccessibleInterface*>& elements)
    {
        for (QAccessibleInterface* iface : elements) {
            if (iface == nullptr) continue;
            const QAccessible::Id id = QAccessible::uniqueId(iface);
            if (std::find(pending_.begin(), pending_.end(), id) == pending_.end()) pending_.push_back(id);
        }
        // A reader takes a while over the dialog that came with the change; the states wait.
        timer_.start(kFirstPauseMs);
    }

private:
    // A reader counts more than 50 waiting events a flood; each state here is two (enabled and
    // sensitive).
    static constexpr int kFirstPauseMs = 1500;
    static constexpr int kPauseMs = 120;
    static constexpr std::size_t kAtOnce = 8;

    void tellSome()
    {
        std::size_t told = 0;
        while (!pending_.empty() && told < kAtOnce) {
            const QAccessible::Id id = pending_.front();
            pending_.erase(pending_.begin());
            QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
            if (iface == nullptr || !iface->isValid() || !QAccessible::isActive()) continue;
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(iface, changed);
            QAccessible::updateAccessibility(&event);
            ++told;
        }
        if (!pending_.empty()) timer_.start(kPauseMs);
    }

    QTimer timer_;
    std::vector<QAccessible::Id> pending_;
};

}  // namespace

void tellEnabledChangesPaced(QWidget& window, const std::vector<QAccessibleInterface*>& elements)
{
    auto* pacer = window.findChild<EnabledPacer*>(QString(), Qt::FindDirectChildrenOnly);
    if (pacer == nullptr) pacer = new EnabledPacer(&window);
    pacer->add(elements);
}

ChangeAnnouncer::ChangeAnnouncer(QWidget& window) : QObject(&window), window_(&window) {}

ChangeAnnouncer::~ChangeAnnouncer()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    for (const QAccessible::Id id : noticeIds_) QAccessible::deleteAccessibleInterface(id);
#endif
}

void ChangeAnnouncer::watch(BoardWidget& board)
{
    connect(&board, &BoardWidget::spaceShown, this,
            [this, &board](Space space) { spaceShown(board, space); });
    connect(&board, &BoardWidget::allSpacesShown, this, [this, &board] { allSpacesShown(board); });
}

void ChangeAnnouncer::watch(PaletteBox& box)
{
    connect(&box, &PaletteBox::chosenChanged, &box, [&box] {
        if (!QAccessible::isActive()) return;
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(&box, changed);
        QAccessible::updateAccessibility(&event);
    });
    // Every click, also on the colour already chosen: the player hears which one it is.
    connect(&box, &QAbstractButton::clicked, this, [this, &box] {
        say(QStringLiteral("%1 chosen").arg(accessibleColourName(box.colour())));
    });
}

void ChangeAnnouncer::watchScore(AccessibleLabel& score)
{
    score_ = &score;
    connect(&score, &AccessibleLabel::textChanged, this, [this, &score] { scoreShown(score); });
}

void ChangeAnnouncer::watchViews(QWidget& title, BoardWidget& board)
{
    title_ = &title;
    viewBoard_ = &board;
    title.installEventFilter(this);
    board.installEventFilter(this);
}

// Shows and hides of the views' widgets, as the toolkit delivers them.
bool ChangeAnnouncer::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && title_ && viewBoard_ &&
        (watched == title_.data() || watched == viewBoard_.data())) {
        viewChanged(*viewBoard_);
    }
    return QObject::eventFilter(watched, event);
}

void ChangeAnnouncer::boardShown(int boardNumber)
{
    boardFocused_ = true;
    say(QStringLiteral("Board %1 shown").arg(boardNumber));
}

void ChangeAnnouncer::spaceShown(BoardWidget& board, Space space)
{
    if (!QAccessible::isActive()) return;
    board_ = &board;
    for (Space s : spacesToldOf(board, space)) described_.set(static_cast<std::size_t>(index(s)));
    if (isPlayingColour(board.state().colourOf(space))) coloured_ = space;
    schedule();
}

void ChangeAnnouncer::allSpacesShown(BoardWidget& board)
{
    if (!QAccessible::isActive()) return;
    board_ = &board;
    described_.set();
    coloured_.reset();
    schedule();
}

void ChangeAnnouncer::scoreShown(AccessibleLabel& label)
{
    if (!QAccessible::isActive()) return;
    score_ = &label;
    scoreChanged_ = true;
    schedule();
}

void ChangeAnnouncer::say(const QString& message)
{
    if (!QAccessible::isActive()) return;
    said_ << message;
    schedule();
}

void ChangeAnnouncer::viewChanged(BoardWidget& board)
{
    if (!QAccessible::isActive()) return;
    board_ = &board;
    viewChanged_ = true;
    schedule();
}

void ChangeAnnouncer::tellPending()
{
    scheduled_ = false;
    if (!QAccessible::isActive()) {
        clear();
        return;
    }
    // A new board, or a board that appears, is made anew: clients read all of it afresh, and
    // are not flooded with a notice for each of its spaces (readers drop a flood, and with it
    // what they were to say).
    bool renewed = false;
    if (viewChanged_) renewed = tellView();
    if (!renewed && described_.all() && board_ && board_->isVisible()) {
        renew(*board_);
        renewed = true;
    }
    // A reader's focus goes to the new board, and follows each click, beside the notice:
    // where-am-I and flat review start there, not at the closed menu's entry that keeps the
    // keyboard. A reader that has moved its focus under the mouse already says nothing of it;
    // one that speaks every focus change speaks the space, as it would any focus, and where-am-I
    // needs exactly that focus. It moves before the spaces' descriptions are told: a reader
    // speaks a change to its focus's description, and the space it had, often a neighbour of
    // this one, changes too.
    if (board_ && board_->isVisible() && (boardFocused_ || coloured_)) {
        focusForReader(*board_, coloured_);
    }
    if (!renewed && board_ && board_->isVisible()) {
        BoardAccessible* iface = BoardAccessible::of(*board_);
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
                                               accessibleColourName(c).toLower());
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

// Posted below the priority of the repaint that the change asked for, so that the event loop puts
// the new pixels on the screen first and tells clients after.
void ChangeAnnouncer::schedule()
{
    if (scheduled_) return;
    scheduled_ = true;
    QCoreApplication::postEvent(this, new QEvent(kFlush), Qt::LowEventPriority - 1);
}

bool ChangeAnnouncer::event(QEvent* event)
{
    if (event->type() != kFlush) return QObject::event(event);
    if (scheduled_) tellPending();
    return true;
}

void ChangeAnnouncer::clear()
{
    described_.reset();
    coloured_.reset();
    boardFocused_ = false;
    scoreChanged_ = false;
    viewChanged_ = false;
    said_.clear();
}

// A client holds what it read of an element, states too, and hears only of some of their changes
// ("showing", never "visible"). What a change of view hides says so; what it shows is made anew,
// so that a client reads it afresh, and its parent tells of the exchange. Whether the board was
// made anew.
bool ChangeAnnouncer::tellView()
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
            if (BoardAccessible* b = BoardAccessible::of(*board_)) {
                for (int i = 0; i < kSpaceCount; ++i) send(b->madeChild(i), QAccessible::ObjectHide);
            }
        } else {
            send(iface, QAccessible::ObjectHide);
        }
    }
    return boardRenewed;
}

void ChangeAnnouncer::renew(QWidget& element)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&element);
    if (iface == nullptr) return;
    send(iface, QAccessible::ObjectDestroyed);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    send(QAccessible::queryAccessibleInterface(&element), QAccessible::ObjectCreated);
}

void ChangeAnnouncer::announce(const QString& sentence)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window_.data(), sentence);
    QAccessible::updateAccessibility(&event);
#else
    if (!window_) return;
    // A notice of its own for each sentence: a reader reads it when it comes to the event, and
    // one notice told again would by then say only the latest.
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

}  // namespace pigmora::ui

#include "change_announcer.moc"
