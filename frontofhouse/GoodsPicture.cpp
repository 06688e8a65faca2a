/*
 * Draws a 15-by-15 bottle picture on the first call only and returns that same static icon on
 * every later call.
 */
#include "frontofhouse/GoodsPicture.h"

#include <QPainter>
#include <QPixmap>

QIcon GoodsPicture()
{
    static const QIcon picture = [] {
        QPixmap pixmap(15, 15);
        // Transparent fill so that only the drawn shapes show in the row.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(40, 90, 40));
        painter.setBrush(QColor(90, 170, 90));
        painter.drawRect(6, 1, 3, 3); // neck
        painter.drawRoundedRect(4, 4, 7, 10, 2, 2); // body
        painter.setBrush(QColor(240, 240, 240));
        painter.drawRect(4, 7, 7, 3); // label
        return QIcon(pixmap);
    }();
    return picture;
}
