/*
 * Builds the status bar as a row of two framed panels. Each panel either prints its text or, when
 * owner-drawn, passes its painter, index and contents rectangle to a drawing handler that the bar
 * hands to every panel. Setting the text or the owner-draw flag repaints only when the value
 * actually changes. DrawProgressPanel is one such drawing: it splits the rectangle at a column in
 * proportion to fileIndex/fileCount and draws the centred count twice, clipped to each side, so
 * the text changes colour where the bar ends.
 */
#include "ui/StatusBar.h"

#include <QPainter>

#include "ui/WindowsXPLib.h"

namespace brv::ui {

namespace {

// Pixels between the panel's inner left edge and its text; sizeHint counts it on both sides.
constexpr int TextIndent = 2;

} // namespace

TStatusPanel::TStatusPanel(int index, QWidget* parent)
    : QFrame(parent)
    , FIndex(index)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // A themed bar shows its own background through the panels; a classic one is painted flat.
    setAutoFillBackground(!ThemesAvailable());
    // With auto-fill on, the Button colour fills a classic panel, the same colour
    // DrawProgressPanel uses for the part the bar has not reached.
    setBackgroundRole(QPalette::Button);
}

void TStatusPanel::SetText(const QString& text)
{
    // Equal text skips the repaint, so repeated calls with the same status cost nothing.
    if (text != FText) {
        FText = text;
        update();
    }
}

void TStatusPanel::SetOwnerDraw(bool ownerDraw)
{
    if (ownerDraw != FOwnerDraw) {
        FOwnerDraw = ownerDraw;
        update();
    }
}

QSize TStatusPanel::sizeHint() const
{
    return {TextIndent * 2 + fontMetrics().horizontalAdvance(FText) + frameWidth() * 2,
            fontMetrics().height() + 4 + frameWidth() * 2};
}

QSize TStatusPanel::minimumSizeHint() const
{
    // A zero width lets the wide panel shrink freely, while the height matches sizeHint so the bar
    // keeps room for a line of text.
    return {0, fontMetrics().height() + 4 + frameWidth() * 2};
}

void TStatusPanel::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first, so the text or the handler paints inside the sunken border.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    if (FOwnerDraw) {
        if (FDrawHandler) {
            // Without a handler, an owner-drawn panel shows only its frame and background.
            FDrawHandler(painter, FIndex, inside);
        }
        return;
    }
    painter.setClipRect(inside);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(inside.adjusted(TextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, FText);
}

TStatusBar::TStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    for (std::size_t i = 0; i < FPanels.size(); ++i) {
        // The panels are children of the bar, so Qt deletes them with it; FPanels only points at
        // them.
        FPanels[i] = new TStatusPanel(static_cast<int>(i), this);
    }
    // Panel 0 is fixed at 150 pixels, and panel 1 gets stretch 1 so it takes the rest.
    FPanels[0]->setFixedWidth(FirstPanelWidth);
    addWidget(FPanels[0], 0);
    addWidget(FPanels[1], 1);
}

void TStatusBar::SetDrawHandler(const TStatusPanel::TDrawHandler& handler)
{
    for (TStatusPanel* panel : FPanels) {
        panel->SetDrawHandler(handler);
    }
}

void TStatusBar::RepaintNow()
{
    for (TStatusPanel* panel : FPanels) {
        // repaint paints at once, unlike update, so progress shows even while work keeps the event
        // loop busy.
        panel->repaint();
    }
}

void DrawProgressPanel(
    QPainter& painter, const QRect& rect, int fileIndex, int fileCount, const QPalette& palette)
{
    // This guard also keeps the division below from dividing by zero.
    if (fileCount == 0) {
        return;
    }
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width(); // outside the panel
    const int bottom = rect.top() + rect.height();
    // 64-bit product: a long run times a wide panel must not wrap.
    const int x =
        static_cast<int>(static_cast<long long>(right - left) * fileIndex / fileCount) + left;
    const QString text = QStringLiteral("%1/%2").arg(fileIndex).arg(fileCount);
    const QFontMetrics metrics = painter.fontMetrics();
    const int textY = (bottom - top - metrics.height()) / 2 + top;
    const int textX = (right - left - metrics.horizontalAdvance(text)) / 2 + left;
    const int baseline = textY + metrics.ascent();

    // save and restore leave the caller's clip and pen as they were.
    painter.save();
    // With left 10, width 100, fileIndex 3 and fileCount 12, x = 100 * 3 / 12 + 10 = 35, so the
    // bar covers columns 11..34 and the rest covers 36..108. At fileIndex 0 no bar is drawn at
    // all.
    if (fileIndex > 0) {
        const QRect bar(QPoint(left + 1, top + 1), QPoint(x - 1, bottom - 2));
        // Clipping to each part lets the same text be drawn twice, each copy visible only over its
        // own background.
        painter.setClipRect(bar);
        painter.fillRect(bar, palette.color(QPalette::Highlight));
        painter.setPen(palette.color(QPalette::HighlightedText));
        painter.drawText(textX, baseline, text);
    }
    // The column x itself belongs to neither part and keeps the panel's own background.
    const QRect rest(QPoint(x + 1, top + 1), QPoint(right - 2, bottom - 2));
    painter.setClipRect(rest);
    painter.fillRect(rest, palette.color(QPalette::Button));
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(textX, baseline, text);
    painter.restore();
}

} // namespace brv::ui
