#include "a11y/board_accessible.h"

#include "a11y/modal_block.h"
#include "a11y/shown_text.h"
#include "a11y/space_boxes.h"
#include "common/board_geometry.h"
#include "common/to_qt.h"
#include "widgets/board_widget.h"
#include "space_names.h"

#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace pigmora::ui {

namespace {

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
        parts << (c == Colour::White
                      ? accessibleSpaceName(s)
                      : QStringLiteral("%1 (%2)").arg(accessibleSpaceName(s),
                                                      accessibleColourName(c).toLower()));
    }
    return parts.join(QStringLiteral(", "));
}

// Where a reader's focus is on a board. The board widget holds it (as a child object), so that
// it outlives the board's interface, which is made anew with each new board, and goes with the
// board.
class ReaderFocus final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool given = false;  // on the board or one of its spaces
    std::optional<Space> space;
    std::optional<Space> pressedThroughTree;  // by a tool, which keeps its own focus
};

ReaderFocus* findReaderFocus(const BoardWidget& board)
{
    return board.findChild<ReaderFocus*>(QString(), Qt::FindDirectChildrenOnly);
}

ReaderFocus& readerFocus(BoardWidget& board)
{
    if (ReaderFocus* focus = findReaderFocus(board)) return *focus;
    return *new ReaderFocus(&board);
}

bool readerFocusOn(const BoardWidget* board, std::optional<Space> space)
{
    if (board == nullptr) return false;
    const ReaderFocus* f = findReaderFocus(*board);
    return f != nullptr && f->given && (!space || f->space == space) && board->isVisible() &&
           !blockedByDialog(board);
}

// One space of the board: a button (a press is a click on it), valued by its colour, with its name
// and colour as its shown text. It has no object of its own, so the board's interface owns it.
class SpaceAccessible final : public QAccessibleInterface,
                              public QAccessibleActionInterface,
                              public QAccessibleTableCellInterface,
                              public ShownText {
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
        case QAccessible::Value: return accessibleColourName(board_->state().colourOf(space_));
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
        s.disabled = blockedByDialog(board_.data());
        s.focusable = !s.disabled;
        s.focused = readerFocusOn(board_.data(), space_);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    QString shownText() const override
    {
        return board_ ? accessibleSpaceText(board_->state(), space_) : QString();
    }
    QRect shownBox() const override { return rect(); }

    // Its cell in the board's one row.
    int columnIndex() const override { return index(space_); }
    int rowIndex() const override { return 0; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    bool isSelected() const override { return false; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override { return {pressAction()}; }
    // Queued, as a real click arrives: an end-of-game dialog it opens must not hold up the
    // assistive tool's call.
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !board_ || blockedByDialog(board_.data())) return;
        QMetaObject::invokeMethod(
            board_.data(),
            [board = board_, space = space_] {
                if (board && board->isVisible() && !blockedByDialog(board.data())) {
                    readerFocus(*board).pressedThroughTree = space;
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

}  // namespace

QString accessibleColourName(Colour colour) { return QString::fromLatin1(colourName(colour)); }

QString accessibleSpaceName(Space space) { return toQString(spaceName(space)); }

QString accessibleSpaceText(const GameState& state, Space space)
{
    // Every space's text is padded to the longest colour name.
    constexpr qsizetype kLongestColour = [] {
        std::size_t n = 0;
        for (int c = 0; c < kColourCount; ++c) {
            n = std::max(n, std::string_view(colourName(static_cast<Colour>(c))).size());
        }
        return static_cast<qsizetype>(n);
    }();
    const QString name = accessibleSpaceName(space);
    return padToLength(name + QLatin1Char(' ') + accessibleColourName(state.colourOf(space)).toLower(),
                       name.size() + 1 + kLongestColour);
}

QString accessibleSpaceDescription(const GameState& state, Space space, bool diagonals)
{
    // The colour first: it is what changes, and what a listener wants first. Then what a player
    // needs to choose a colour: the spaces next to it and theirs.
    QString text = QStringLiteral("%1. Next to %2.")
                       .arg(accessibleColourName(state.colourOf(space)),
                            spaceList(state, spacesNextTo(space)));
    if (diagonals) {
        const std::span<const Space> partners = diagonalPartnersOf(space);
        if (!partners.empty()) {
            text += QStringLiteral(" Diagonal to %1.")
                        .arg(spaceList(state, {partners.begin(), partners.end()}));
        }
    }
    return text;
}

std::vector<Space> spacesToldOf(const BoardWidget& board, Space space)
{
    std::vector<Space> out{space};
    const std::vector<Space> next = spacesNextTo(space);
    out.insert(out.end(), next.begin(), next.end());
    if (board.diagonalPartnersTold()) {
        const std::span<const Space> partners = diagonalPartnersOf(space);
        out.insert(out.end(), partners.begin(), partners.end());
    }
    return out;
}

void focusForReader(BoardWidget& board, std::optional<Space> space)
{
    // A tool that pressed the space through the tree keeps its own focus; a focus event would
    // have a reader speak the space over each press's notice.
    ReaderFocus& focus = readerFocus(board);
    const bool pressedThroughTree = space && focus.pressedThroughTree == space;
    focus.given = true;
    focus.space = space;
    focus.pressedThroughTree.reset();
    if (pressedThroughTree || !QAccessible::isActive() || !readerFocusOn(&board, space)) return;
    BoardAccessible* iface = BoardAccessible::of(board);
    if (iface == nullptr) return;
    QAccessibleInterface* target = space ? iface->child(index(*space)) : iface;
    QAccessibleEvent event(target, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

BoardAccessible::BoardAccessible(BoardWidget* board) : QAccessibleWidget(board, QAccessible::Grouping)
{
}

BoardAccessible::~BoardAccessible()
{
    for (const QAccessible::Id id : ids_) {
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
}

BoardAccessible* BoardAccessible::of(BoardWidget& board)
{
    return dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(&board));
}

QString BoardAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return QStringLiteral("Board");
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State BoardAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    if (blockedByDialog(board())) s.disabled = true;
    s.focusable = !s.disabled && !s.invisible;
    s.focused = s.focused || readerFocusOn(board(), std::nullopt);
    return s;
}

int BoardAccessible::childCount() const { return kSpaceCount; }

QAccessibleInterface* BoardAccessible::child(int i) const
{
    if (i < 0 || i >= kSpaceCount) return nullptr;
    QAccessible::Id& id = ids_[static_cast<std::size_t>(i)];
    if (id == 0) {
        auto* space = new SpaceAccessible(board(), spaceAtIndex(i));
        id = QAccessible::registerAccessibleInterface(space);
    }
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* BoardAccessible::madeChild(int i) const
{
    const QAccessible::Id id = ids_[static_cast<std::size_t>(i)];
    return id != 0 ? QAccessible::accessibleInterface(id) : nullptr;
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* space = dynamic_cast<const SpaceAccessible*>(child);
    return space != nullptr && space->board() == board() ? index(space->space()) : -1;
}

// Any point a client sends, up to the ends of the int range: no arithmetic that could overflow
// before the point is known to lie on the board.
QAccessibleInterface* BoardAccessible::childAt(int x, int y) const
{
    const QPoint origin = board()->mapToGlobal(QPoint(0, 0));
    const long long localX = static_cast<long long>(x) - origin.x();
    const long long localY = static_cast<long long>(y) - origin.y();
    if (localX < 0 || localY < 0 || localX >= board()->width() || localY >= board()->height()) {
        return nullptr;
    }
    const std::optional<Piece> piece =
        boardPieceAt(QPoint(static_cast<int>(localX), static_cast<int>(localY)));
    return piece ? child(index(spaceOf(*piece))) : nullptr;
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const
{
    return row == 0 ? child(column) : nullptr;
}

BoardWidget* BoardAccessible::board() const { return static_cast<BoardWidget*>(widget()); }

}  // namespace pigmora::ui

#include "board_accessible.moc"
