/*
 * Answers a reader's text queries from shownText() and shownBox() alone, asked anew at each call,
 * so no text is kept between calls.
 */
#include "a11y/shown_text.h"

#include <algorithm>

namespace pigmora::ui {

QString padToLength(const QString& text, qsizetype length)
{
    // Longer text comes back uncut, so `length` must cover the longest one.
    return text.size() >= length ? text : text + QString(length - text.size(), QLatin1Char(' '));
}

QString ShownText::text(int startOffset, int endOffset) const
{
    const QString all = shownText();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
    // A negative end means the text's end. Clamping to `start` keeps the length from going
    // negative: on 10 characters, (7, 3) gives an empty string.
    const qsizetype end = endOffset < 0 ? all.size() : std::clamp<qsizetype>(endOffset, start, all.size());
    return all.mid(start, end - start);
}

int ShownText::characterCount() const { return static_cast<int>(shownText().size()); }

QRect ShownText::characterRect(int offset) const
{
    // The offset just past the last character gets an empty box.
    return offset >= 0 && offset < characterCount() ? shownBox() : QRect();
}

QString ShownText::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run without attributes over the whole text.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void ShownText::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

}  // namespace pigmora::ui
