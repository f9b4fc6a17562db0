/*
 * Paints the toolbar pictures and a larger product icon with QPainter onto transparent pixmaps, so
 * no image files are loaded. DrawToolImage makes a 16-pixel canvas, turns on antialiasing and
 * picks one drawing routine by enum value; ToolIcon wraps that pixmap in a QIcon. DrawLogvaneIcon
 * draws in a 32-unit coordinate space scaled to the requested size. For screens without blending,
 * it then rounds every pixel's alpha to fully opaque or fully transparent.
 */
#include "ui/ToolIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace brv::ui {

namespace {

constexpr int ToolSize = 16;

QPixmap EmptyPixmap(int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A page squeezed from above and below: the work the program does.
void DrawOptimize(QPainter& p)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    // Half-pixel coordinates put the one-pixel pen exactly on whole pixel rows, so the outline
    // stays sharp under antialiasing.
    p.drawRect(QRectF(3.5, 4.5, 9, 7));
    p.setPen(QPen(QColor(130, 130, 130), 1));
    p.drawLine(QPointF(5, 7), QPointF(11, 7));
    p.drawLine(QPointF(5, 9), QPointF(10, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 140, 50));
    p.drawPolygon(QPolygonF({QPointF(4, 0), QPointF(12, 0), QPointF(8, 4)}));
    p.drawPolygon(QPolygonF({QPointF(4, 16), QPointF(12, 16), QPointF(8, 12)}));
}

// A gear: teeth around a ring with a hole.
void DrawOptions(QPainter& p)
{
    const QPointF centre(8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(95, 105, 120));
    // Each tooth is the same rectangle, drawn in a coordinate system rotated about the centre 45
    // degrees further than the last, which gives 8 teeth. save and restore undo the rotation each
    // time.
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.save();
        p.translate(centre);
        p.rotate(tooth * 45.0);
        p.drawRect(QRectF(-1.5, -7.5, 3, 4));
        p.restore();
    }
    // The body is drawn after the teeth so it covers their inner ends; the lighter circle then
    // forms the hole.
    p.drawEllipse(centre, 5.2, 5.2);
    p.setBrush(QColor(235, 238, 242));
    p.drawEllipse(centre, 2.2, 2.2);
}

// A round badge with one white character: '?' for help, 'i' for About.
void DrawBadge(QPainter& p, const QColor& colour, const QString& character)
{
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size, rather than a point size, keeps the character filling the same part of the
    // 16-pixel badge on any screen resolution.
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, character);
}

// A red octagon with a white bar.
void DrawStop(QPainter& p)
{
    QPolygonF octagon;
    for (int corner = 0; corner < 8; ++corner) {
        // Starting at 22.5 degrees puts flat edges, not corners, at the top, bottom and sides.
        const double angle = qDegreesToRadians(22.5 + corner * 45.0);
        octagon << QPointF(8 + 7.6 * std::cos(angle), 8 + 7.6 * std::sin(angle));
    }
    p.setPen(QPen(QColor(140, 20, 20), 1));
    p.setBrush(QColor(210, 40, 40));
    p.drawPolygon(octagon);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 7, 8, 2));
}

} // namespace

QPixmap DrawToolImage(TToolImage image)
{
    QPixmap pixmap = EmptyPixmap(ToolSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // There is no default case, so a value outside the enum leaves the pixmap transparent.
    switch (image) {
    case TToolImage::Optimize:
        DrawOptimize(painter);
        break;
    case TToolImage::Options:
        DrawOptions(painter);
        break;
    case TToolImage::Help:
        DrawBadge(painter, QColor(40, 100, 200), QStringLiteral("?"));
        break;
    case TToolImage::About:
        DrawBadge(painter, QColor(40, 140, 170), QStringLiteral("i"));
        break;
    case TToolImage::Stop:
        DrawStop(painter);
        break;
    }
    return pixmap;
}

QIcon ToolIcon(TToolImage image)
{
    return QIcon(DrawToolImage(image));
}

QPixmap DrawLogvaneIcon(int size, bool alphaBlended)
{
    QPixmap pixmap = EmptyPixmap(size);
    QPainter p(&pixmap);
    // Antialiasing is on only when blending; otherwise edges are drawn hard before the threshold
    // pass below.
    p.setRenderHint(QPainter::Antialiasing, alphaBlended);
    // Everything below is in 32-unit coordinates. For size 48 the factor is 1.5, so the 21-unit
    // page comes out 31.5 pixels wide.
    p.scale(size / 32.0, size / 32.0);
    if (alphaBlended) {
        p.setPen(Qt::NoPen);
        // Three translucent rounded rectangles, each shifted further down and right, overlap so
        // the shadow is darkest near the page.
        for (int ring = 3; ring >= 1; --ring) {
            p.setBrush(QColor(0, 0, 0, 24));
            p.drawRoundedRect(QRectF(5 + ring * 0.5, 3 + ring, 22, 27), 2, 2);
        }
    }
    p.setPen(QPen(QColor(60, 70, 90), 1));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(QRectF(4.5, 1.5, 21, 26));
    p.setPen(QPen(QColor(150, 160, 175), 1));
    for (int line = 0; line < 3; ++line) {
        p.drawLine(QPointF(7, 5 + line * 3), QPointF(22 - line * 3, 5 + line * 3));
    }
    const QColor bars[] = {QColor(40, 120, 210), QColor(230, 140, 30), QColor(40, 160, 80)};
    const double heights[] = {7, 11, 5};
    p.setPen(Qt::NoPen);
    for (int bar = 0; bar < 3; ++bar) {
        p.setBrush(bars[bar]);
        p.drawRect(QRectF(8 + bar * 5, 25 - heights[bar], 4, heights[bar]));
    }
    // The painter is ended so the pixmap is no longer being painted on when it is read below.
    p.end();
    if (!alphaBlended) {
        // A screen that cannot blend shows a pixel either whole or not at all.
        QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb rgb = image.pixel(x, y);
                // Pixels with alpha below 128 become fully transparent; the others keep their
                // colour with alpha forced to full, so alpha 200 becomes 255.
                image.setPixel(x, y, qAlpha(rgb) < 128 ? qRgba(0, 0, 0, 0) : (rgb | 0xff000000u));
            }
        }
        pixmap = QPixmap::fromImage(image);
    }
    return pixmap;
}

} // namespace brv::ui
