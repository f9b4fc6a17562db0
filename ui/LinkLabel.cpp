/*
 * Draws the text colour through the palette's WindowText role. A left press switches to the
 * pressed colour and sets FPressed. The release restores FLinkColor and emits clicked only after
 * such a press and inside the label.
 */
#include "ui/LinkLabel.h"

#include <QMouseEvent>

namespace brv::ui {

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , FLinkColor(NavyLinkColor)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SetFontColor(FLinkColor);
}

void TLinkLabel::SetLinkColor(QColor color)
{
    // Takes effect at once, and each release returns to this colour.
    FLinkColor = color;
    SetFontColor(color);
}

QColor TLinkLabel::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TLinkLabel::SetFontColor(QColor color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void TLinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        FPressed = true;
        SetFontColor(PressedLinkColor);
    }
    QLabel::mousePressEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        SetFontColor(FLinkColor);
        // A press that ends outside the text is no click.
        const bool click = FPressed && rect().contains(event->position().toPoint());
        FPressed = false;
        if (click) {
            emit clicked();
        }
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace brv::ui
