/*
 * Makes the plain text labels, each a child owned by the given parent.
 */
#include "dialogs/labels.h"

#include <QLabel>

namespace pigmora::ui {

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* addTextLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                     QPoint at)
{
    QLabel* label = addLabel(parent, name, text, font);
    // The size is measured with the font addLabel() has just set, and growing leaves the top left
    // corner at `at`.
    label->move(at);
    label->adjustSize();
    return label;
}

}  // namespace pigmora::ui
