#pragma once

// What assistive tools are told of the board: a grouping of its 64 spaces, each a button named
// "Space 17" or "Region A", valued by its colour, described with its neighbours, and with its
// name and colour as its shown text.

#include "game.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace pigmora::ui {

class BoardWidget;

// A colour as a person is told it: "Red", "White".
QString accessibleColourName(Colour colour);

// A space as a person is told it: "Space 17" in reading order, or "Region A".
QString accessibleSpaceName(Space space);

// A space's shown text, where a reader's review and braille line read its colour: "Space 17 red",
// blank-padded to one length for every colour.
QString accessibleSpaceText(const GameState& state, Space space);

// What a space's description says: its colour, then its neighbours by name, each with its colour
// where it has one, and with `diagonals` also the spaces it meets only at a corner where four
// meet.
QString accessibleSpaceDescription(const GameState& state, Space space, bool diagonals);

// The spaces whose descriptions change with a space's colour: the space, its neighbours and,
// where they are told, its diagonal partners.
std::vector<Space> spacesToldOf(const BoardWidget& board, Space space);

// Where a reader's focus goes on the board, in the accessibility tree alone: to the board, or to
// `space` on it, the last pressed. The board and that space read as focused from then on, unless
// hidden or behind a dialog; a reader's where-am-I and review start there. Nothing is drawn and
// the widgets' keyboard focus stays where it is.
void focusForReader(BoardWidget& board, std::optional<Space> space = std::nullopt);

// The board: its children are the 64 spaces, in space order, made when first asked for. Also a
// table of one row, a space to a cell: a reader's mouse review (Orca 43's) asks a table for the
// cell under the pointer, which is the board's own hit test, where it would otherwise take the
// first space whose box holds the point, and the boxes of a map's spaces overlap.
class BoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardWidget* board);
    ~BoardAccessible() override;
    BoardAccessible(const BoardAccessible&) = delete;
    BoardAccessible& operator=(const BoardAccessible&) = delete;

    // The board's interface where it is one of these.
    static BoardAccessible* of(BoardWidget& board);

    QString text(QAccessible::Text t) const override;
    // Not enabled behind a dialog; focused where a reader's focus is on it.
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int i) const override;
    // The spaces made so far, without making the others.
    QAccessibleInterface* madeChild(int i) const;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // One row of all the spaces, none selectable.
    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return kSpaceCount; }
    int rowCount() const override { return 1; }
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    BoardWidget* board() const;

    mutable std::array<QAccessible::Id, kSpaceCount> ids_{};
};

}  // namespace pigmora::ui
