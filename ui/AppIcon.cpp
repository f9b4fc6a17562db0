#include "ui/AppIcon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brv::ui {

// Drawn on a 48-unit grid and scaled, so every size shows the same picture. An image needs no
// running application, so the build can render the installed icon files from this same drawing.
QImage ProgramIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 48.0, size / 48.0);

    // The page with its folded corner.
    QPainterPath page;
    page.moveTo(12, 4);
    page.lineTo(30, 4);
    page.lineTo(38, 12);
    page.lineTo(38, 44);
    page.lineTo(12, 44);
    page.closeSubpath();
    painter.setPen(QPen(QColor(40, 60, 110), 2));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawPath(page);
    QPainterPath fold;
    fold.moveTo(30, 4);
    fold.lineTo(30, 12);
    fold.lineTo(38, 12);
    painter.setBrush(QColor(200, 210, 230));
    painter.drawPath(fold);

    // Markup on the page: "<>" over a few lines of text.
    painter.setPen(QPen(QColor(0, 90, 170), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(21, 13), QPointF(16, 18), QPointF(21, 23)}));
    painter.drawPolyline(QPolygonF({QPointF(27, 13), QPointF(32, 18), QPointF(27, 23)}));
    painter.setPen(QPen(QColor(120, 130, 150), 2, Qt::SolidLine, Qt::RoundCap));
    for (int y = 29; y <= 39; y += 5) {
        painter.drawLine(QPointF(17, y), QPointF(y == 39 ? 27 : 33, y));
    }

    // Two arrows pressing the page together from both sides.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 120, 20));
    painter.drawPolygon(QPolygonF({QPointF(0, 22),
                                   QPointF(8, 22),
                                   QPointF(8, 17),
                                   QPointF(15, 26),
                                   QPointF(8, 35),
                                   QPointF(8, 30),
                                   QPointF(0, 30)}));
    painter.drawPolygon(QPolygonF({QPointF(48, 22),
                                   QPointF(40, 22),
                                   QPointF(40, 17),
                                   QPointF(33, 26),
                                   QPointF(40, 35),
                                   QPointF(40, 30),
                                   QPointF(48, 30)}));
    painter.end();
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    }
    return icon;
}

QFont ProgramFont()
{
    QFont font;
    // SimSun first: the fixed sizes of the window and its dialogs were measured with its 12-pixel
    // face. Where it is missing, Qt takes the first of the others that is installed.
    font.setFamilies({QStringLiteral("宋体"),
                      QStringLiteral("SimSun"),
                      QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(12);
    return font;
}

} // namespace brv::ui
