#include "widgets/accessible_label.h"

namespace pigmora::ui {

AccessibleLabel::AccessibleLabel(const QString& caption, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(caption);
    // Seen only by assistive tools: the parent's painting shows through, its clicks go past.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AccessibleLabel::setNumberRange(int lowest, int highest)
{
    lowest_ = lowest;
    highest_ = highest;
}

void AccessibleLabel::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    emit textChanged();
}

}  // namespace pigmora::ui
