#include "a11y/accessible_tree.h"

#include "a11y/attached_text.h"
#include "a11y/board_accessible.h"
#include "a11y/modal_block.h"
#include "a11y/shown_text.h"
#include "dialogs/end_dialogs.h"
#include "dialogs/help_window.h"
#include "widgets/accessible_label.h"
#include "widgets/board_widget.h"
#include "widgets/score_and_palette.h"
#include "widgets/title_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace pigmora::ui {

namespace {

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

// A text the window paints itself: named by its caption with the text after it, since that is
// what readers read of a label, and valued by the text. A number within the label's range is
// also a value through the value interface: that is what carries a change over the platform's
// bus; and the name is its shown text, which a reader's review line reads afresh after each
// change. Covered, as the score is by the title picture, it is not shown.
class LabelAccessible final : public QAccessibleWidget,
                              public QAccessibleValueInterface,
                              public ShownText {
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
        if (blockedByDialog(widget())) s.disabled = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) {
            return label()->hasNumberRange() ? static_cast<QAccessibleValueInterface*>(this)
                                             : nullptr;
        }
        // Only a number has a longest text to pad to.
        if (t == QAccessible::TextInterface) {
            return label()->hasNumberRange() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QString shownText() const override
    {
        const qsizetype widest = std::max(QString::number(label()->lowest()).size(),
                                          QString::number(label()->highest()).size());
        return padToLength(text(QAccessible::Name),
                           QAccessibleWidget::text(QAccessible::Name).size() + 1 + widest);
    }
    QRect shownBox() const override { return rect(); }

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
        if (blockedByDialog(widget())) s.disabled = true;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && !blockedByDialog(widget()) && !covered(widget())) {
            box()->click();
        }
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
    ~EndDialogAccessible() override
    {
        if (textId_ != 0) QAccessible::deleteAccessibleInterface(textId_);
    }
    EndDialogAccessible(const EndDialogAccessible&) = delete;
    EndDialogAccessible& operator=(const EndDialogAccessible&) = delete;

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

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> out = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (textId_ == 0) {
                // The caption first: a reader that speaks an alert by its label says nothing
                // else of the caption. One label for all of the texts, as readers take a single
                // one and braille it with the dialog. It is no child of the dialog, so a review
                // of the window meets each text once, in its own label.
                auto* self = const_cast<EndDialogAccessible*>(this);
                textId_ = QAccessible::registerAccessibleInterface(new AttachedTextAccessible(
                    self, [self] {
                        return self->text(QAccessible::Name) + QLatin1Char(' ') +
                               self->text(QAccessible::Description);
                    }));
            }
            out.append({QAccessible::accessibleInterface(textId_), QAccessible::Label});
        }
        return out;
    }

private:
    mutable QAccessible::Id textId_ = 0;
};

// The title picture reaches two pixels below the window's client area, which cuts it off there:
// its box is told as far as it is seen.
class TitleAccessible final : public QAccessibleWidget {
public:
    explicit TitleAccessible(TitleBox* title) : QAccessibleWidget(title) {}

    QRect rect() const override
    {
        const QWidget* parent = widget()->parentWidget();
        const QRect seen = parent == nullptr ? widget()->rect()
                                             : widget()->geometry().intersected(parent->rect())
                                                   .translated(-widget()->pos());
        return {widget()->mapToGlobal(seen.topLeft()), seen.size()};
    }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(TitleBox::staticMetaObject.className())) {
        if (auto* title = qobject_cast<TitleBox*>(object)) return new TitleAccessible(title);
    }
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
    if (className == QLatin1String(EndOfGameDialog::staticMetaObject.className())) {
        if (auto* dialog = qobject_cast<EndOfGameDialog*>(object)) return new EndDialogAccessible(dialog);
    }
    return nullptr;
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

}  // namespace pigmora::ui
