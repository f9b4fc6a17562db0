/*
 * Widens the first run of blanks in a label to a requested width. The constructor finds the run,
 * Extra gives the pixels needed beyond the blanks' own advance, both size hints grow by that
 * amount, and paintEvent draws the text in two pieces with the extra space between them. GapRect
 * reports where the widened run lies, so that another control can be placed over it.
 */
#include "ui/GapLabel.h"

#include <QPainter>

namespace brv::ui {

TGapLabel::TGapLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // With no blank, the gap starts at the end of the text and has length zero.
    FGapStart = text.indexOf(QLatin1Char(' '));
    if (FGapStart < 0) {
        FGapStart = text.size();
    }
    while (FGapStart + FGapLength < text.size() &&
           text.at(FGapStart + FGapLength) == QLatin1Char(' ')) {
        ++FGapLength;
    }
}

void TGapLabel::SetGapWidth(int width)
{
    FGapWidth = width;
    updateGeometry();
    update();
}

int TGapLabel::Extra() const
{
    const int blanks = fontMetrics().horizontalAdvance(text().mid(FGapStart, FGapLength));
    // Never negative, so blanks already wider than asked stay as they are; for example a width of
    // 30 over blanks 12 pixels wide adds 18.
    return std::max(0, FGapWidth - blanks);
}

QRect TGapLabel::GapRect() const
{
    const QFontMetrics metrics = fontMetrics();
    const QRect inside = contentsRect();
    const int left = inside.left() + metrics.horizontalAdvance(text().left(FGapStart));
    const int width = metrics.horizontalAdvance(text().mid(FGapStart, FGapLength)) + Extra();
    return {left, inside.top(), width, inside.height()};
}

QSize TGapLabel::sizeHint() const
{
    return QLabel::sizeHint() + QSize(Extra(), 0);
}

QSize TGapLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint() + QSize(Extra(), 0);
}

void TGapLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics = fontMetrics();
    const QRect inside = contentsRect();
    // The line is centred vertically in the contents rectangle, whatever the label's alignment.
    const int baseline = inside.top() + (inside.height() - metrics.height()) / 2 + metrics.ascent();
    const QString before = text().left(FGapStart + FGapLength);
    painter.drawText(inside.left(), baseline, before);
    painter.drawText(inside.left() + metrics.horizontalAdvance(before) + Extra(),
                     baseline,
                     text().mid(FGapStart + FGapLength));
}

} // namespace brv::ui
