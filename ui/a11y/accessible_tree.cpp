#include "a11y/accessible_tree.h"

#include "common/to_qt.h"
#include "dialogs/help_window.h"
#include "widgets/accessible_label.h"
#include "widgets/board_widget.h"
#include "widgets/score_and_palette.h"
#include "space_names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <array>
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

// A text the window paints itself: named by its caption, valued by the text. A number within
// the label's range is also a value through the value interface: that is what carries a change
// over the platform's bus, and what a reader reads after the name.
class LabelAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LabelAccessible(AccessibleLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return label()->text();
        return QAccessibleWidget::text(t);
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

// A palette box: a button that a press clicks, checked while its colour is the chosen one. Not
// Qt's checkable button: its toggle action would tick a box without choosing its colour.
class PaletteAccessible final : public QAccessibleWidget {
public:
    explicit PaletteAccessible(PaletteBox* box) : QAccessibleWidget(box, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<const PaletteBox*>(widget())->isChosen();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) static_cast<PaletteBox*>(widget())->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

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
    return nullptr;
}

void announceDescription(QAccessibleInterface* iface)
{
    QAccessibleEvent described(iface, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

QAccessibleInterface* spaceInterface(BoardWidget& board, Space space)
{
    QAccessibleInterface* boardInterface = QAccessible::queryAccessibleInterface(&board);
    return boardInterface != nullptr ? boardInterface->child(index(space)) : nullptr;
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

void notifySpaceChanged(BoardWidget& board, Space space)
{
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* changed = spaceInterface(board, space);
    if (changed == nullptr) return;
    // A colour is no number for a value interface: the description carries it, first.
    announceDescription(changed);
    // Then the spaces that name it with its colour.
    std::vector<Space> others = neighbours(space);
    if (board.diagonalPartnersTold()) {
        const std::span<const Space> partners = diagonalPartnersOf(space);
        others.insert(others.end(), partners.begin(), partners.end());
    }
    for (Space other : others) {
        if (QAccessibleInterface* iface = spaceInterface(board, other)) announceDescription(iface);
    }
}

void notifyAllSpacesChanged(BoardWidget& board)
{
    if (!QAccessible::isActive()) return;
    for (int i = 0; i < kSpaceCount; ++i) {
        if (QAccessibleInterface* iface = spaceInterface(board, spaceAtIndex(i))) {
            announceDescription(iface);
        }
    }
}

void notifyChosenChanged(PaletteBox& box)
{
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(&box, changed);
    QAccessible::updateAccessibility(&event);
}

void announceChangesOf(BoardWidget& board)
{
    QObject::connect(&board, &BoardWidget::spaceShown, &board,
                     [&board](Space space) { notifySpaceChanged(board, space); });
    QObject::connect(&board, &BoardWidget::allSpacesShown, &board,
                     [&board] { notifyAllSpacesChanged(board); });
}

void announceChangesOf(PaletteBox& box)
{
    QObject::connect(&box, &PaletteBox::chosenChanged, &box, [&box] { notifyChosenChanged(box); });
}

void announceChangesOf(AccessibleLabel& label)
{
    QObject::connect(&label, &AccessibleLabel::textChanged, &label, [&label] {
        if (!QAccessible::isActive()) return;
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&label)) {
            const QString text = label.text();
            QAccessibleValueChangeEvent changed(
                iface, label.hasNumberRange() ? QVariant(text.toInt()) : QVariant(text));
            QAccessible::updateAccessibility(&changed);
        }
    });
}

}  // namespace pigmora::ui
