#include "board_accessible.h"

#include "board_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace pigmora::ui {

namespace {

QString colourText(Colour c) { return QString::fromLatin1(colourName(c)); }

// The spaces next to this one, by the names their own interfaces carry. A fixed region has no
// list of its own; its neighbours are the playable spaces that list it.
QStringList neighbourNames(Space space)
{
    QStringList names;
    if (isPlayable(space)) {
        for (Piece p : neighboursOf(space)) names << accessibleSpaceName(spaceOf(p));
    } else {
        for (int i = 0; i < kPlayableSpaceCount; ++i) {
            const Space other = spaceAtIndex(i);
            if (areNeighbours(space, other)) names << accessibleSpaceName(other);
        }
    }
    return names;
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
        // The colour first: on some platforms only the name and the description reach the
        // reader. Then what a player needs to choose a colour: the spaces next to it.
        case QAccessible::Description:
            return QStringLiteral("%1. Next to %2.")
                .arg(colourText(board_->state().colourOf(space_)),
                     neighbourNames(space_).join(QStringLiteral(", ")));
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Around all of its pieces, as far as they are seen inside the board's edge, on the screen.
    QRect rect() const override
    {
        if (!board_) return {};
        QRect area;
        for (Piece p : piecesOf(space_)) area |= BoardWidget::pieceRect(p);
        area &= BoardWidget::innerRect();
        return {board_->mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !board_ || !board_->isVisible();
        s.offscreen = s.invisible;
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
        if (action != pressAction() || !board_) return;
        QMetaObject::invokeMethod(
            board_.data(),
            [board = board_, piece = firstPieceOf(space_)] {
                if (board && board->isVisible()) emit board->pieceClicked(piece);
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
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* space = dynamic_cast<const SpaceAccessible*>(child);
        return space != nullptr && space->board() == board() ? index(space->space()) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = board()->mapFromGlobal(QPoint(x, y));
        const std::optional<Piece> piece = BoardWidget::pieceAt(local);
        return piece ? child(index(spaceOf(*piece))) : nullptr;
    }

private:
    BoardWidget* board() const { return static_cast<BoardWidget*>(widget()); }

    mutable std::array<QAccessible::Id, kSpaceCount> ids_{};
};

// A text the window paints itself: named by its caption, valued by the text. The description
// carries the text too, for platforms that pass on only names and descriptions.
class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(AccessibleLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const AccessibleLabel*>(widget());
        switch (t) {
        case QAccessible::Value:
        case QAccessible::Description: return label->text();
        default: return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(BoardWidget::staticMetaObject.className())) {
        if (auto* board = qobject_cast<BoardWidget*>(object)) return new BoardAccessible(board);
    }
    if (className == QLatin1String(AccessibleLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<AccessibleLabel*>(object)) return new LabelAccessible(label);
    }
    return nullptr;
}

// A value change for clients that read values, a description change for those that only read
// names and descriptions.
void announce(QAccessibleInterface* iface, const QString& value)
{
    QAccessibleValueChangeEvent changed(iface, value);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent described(iface, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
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

QString accessibleSpaceName(Space space)
{
    if (isFixed(space)) return QStringLiteral("Region %1").arg(QLatin1Char(regionLetter(space)));
    const std::string_view name = nameOf(firstPieceOf(space));
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void notifySpaceChanged(BoardWidget& board, Space space)
{
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* boardInterface = QAccessible::queryAccessibleInterface(&board);
    if (boardInterface == nullptr) return;
    if (QAccessibleInterface* child = boardInterface->child(index(space))) {
        announce(child, colourText(board.state().colourOf(space)));
    }
}

AccessibleLabel::AccessibleLabel(const QString& caption, QWidget* parent) : QWidget(parent)
{
    installAccessibility();
    setAccessibleName(caption);
    // Seen only by assistive tools: the parent's painting shows through, its clicks go past.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AccessibleLabel::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(this)) {
        announce(iface, text_);
    }
}

}  // namespace pigmora::ui
