#pragma once

// An invisible stand-in for a text that its parent paints itself: assistive tools read its name
// (the caption) and its value (the text; a number also through the value interface, so that a
// reader says "Score, 7" and hears when it changes). It paints nothing and takes no mouse events.

#include <QString>
#include <QWidget>

namespace pigmora::ui {

class AccessibleLabel : public QWidget {
    Q_OBJECT
public:
    AccessibleLabel(const QString& caption, QWidget* parent);

    QString text() const { return text_; }
    void setText(const QString& text);

    // The text is a whole number from lowest to highest.
    void setNumberRange(int lowest, int highest);
    bool hasNumberRange() const { return lowest_ <= highest_; }
    int lowest() const { return lowest_; }
    int highest() const { return highest_; }

signals:
    void textChanged();

private:
    QString text_;
    int lowest_ = 0;
    int highest_ = -1;  // no range
};

}  // namespace pigmora::ui
