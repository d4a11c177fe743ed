#pragma once

// A text with no object of its own, hung from another element as its label (a relation, or the
// one child inside it): what readers braille and speak of that element.

#include <QAccessible>
#include <QString>

#include <functional>
#include <utility>

namespace pigmora::ui {

class AttachedTextAccessible final : public QAccessibleInterface {
public:
    // `owner` deletes it; `text` is read afresh at each look.
    AttachedTextAccessible(QAccessibleInterface* owner, std::function<QString()> text)
        : owner_(owner), text_(std::move(text))
    {
    }

    bool isValid() const override { return owner_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return owner_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? text_() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessibleInterface* owner_;
    std::function<QString()> text_;
};

}  // namespace pigmora::ui
