#include "ui/XPCtrls.h"

#include <QEvent>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QStyleOptionFrame>

namespace brv::ui {

namespace {

constexpr int CaptionLeft = 8;
constexpr int CaptionClearance = 2;

// How far below the top of its rectangle the style draws a caption-less group box's top line;
// styles keep a margin there of their own, which the title's placement must take out.
int StyleFrameInset(const TXPGroupBox& box)
{
    QImage probe(64, 48, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter painter(&probe);
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = probe.rect();
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    box.style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, &box);
    painter.end();
    const int middle = probe.width() / 2;
    for (int y = 0; y < probe.height(); ++y) {
        if (qAlpha(probe.pixel(middle, y)) != 0) {
            return y;
        }
    }
    return 0;
}

} // namespace

TXPGroupBox::TXPGroupBox(QWidget* parent)
    : QGroupBox(parent)
{}

void TXPGroupBox::SetCaptionControl(QWidget* control)
{
    FCaptionControl = control;
    control->setParent(this);
    control->show();
    PlaceCaption();
}

int TXPGroupBox::FrameTop() const
{
    const int height =
        FCaptionControl ? FCaptionControl->sizeHint().height() : fontMetrics().height();
    return height / 2 - 1;
}

QSize TXPGroupBox::minimumSizeHint() const
{
    QSize size = QGroupBox::minimumSizeHint();
    if (FCaptionControl) {
        const int captionRight = CaptionLeft + FCaptionControl->sizeHint().width() + CaptionLeft;
        size.setWidth(std::max(size.width(), captionRight));
    }
    return size;
}

void TXPGroupBox::PlaceCaption()
{
    if (!FCaptionControl) {
        return;
    }
    const QSize hint = FCaptionControl->sizeHint();
    FCaptionControl->setGeometry(CaptionLeft, 0, hint.width(), hint.height());
    // The layout's contents start below the title control; the box itself reserves room only for
    // a text title, and it has none.
    if (layout() != nullptr) {
        QMargins margins = layout()->contentsMargins();
        margins.setTop(hint.height());
        layout()->setContentsMargins(margins);
    }
    FCaptionControl->raise();
}

bool TXPGroupBox::event(QEvent* event)
{
    const bool handled = QGroupBox::event(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        PlaceCaption();
        break;
    default:
        break;
    }
    return handled;
}

void TXPGroupBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, FrameTop() - StyleFrameInset(*this), 0, 0);
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
    if (FCaptionControl && FCaptionControl->isVisible()) {
        // The title control stands in for a text title, so the line must not run through it.
        const QRect title =
            FCaptionControl->geometry().adjusted(-CaptionClearance, 0, CaptionClearance, 0);
        painter.fillRect(title, palette().brush(backgroundRole()));
    }
}

} // namespace brv::ui
