#include "shell/ui/torturm.h"

#include <QPainter>
#include <QPainterPath>

QPixmap TorturmBild(int groesse, const QColor& innen, const QColor& aussen) {
    QPixmap bild(groesse, groesse);
    bild.fill(aussen);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Drawn on a 32 x 32 grid and scaled, so every size shows the same tower.
    p.scale(groesse / 32.0, groesse / 32.0);
    // Body with three merlons on top.
    const QPointF umriss[] = {{9, 30}, {9, 4},  {12, 4}, {12, 8}, {15, 8}, {15, 4},
                              {17, 4}, {17, 8}, {20, 8}, {20, 4}, {23, 4}, {23, 30}};
    QPainterPath turm;
    turm.addPolygon(QPolygonF(QList<QPointF>(std::begin(umriss), std::end(umriss))));
    turm.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(innen);
    p.drawPath(turm);
    // The gate at the foot and a window slit keep it recognisable as a tower
    // when small; they leave the middle of the body in the status colour.
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(14, 24, 4, 6);
    p.drawRect(15, 11, 2, 3);
    return bild;
}
