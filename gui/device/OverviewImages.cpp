/*
 * Draws the Overview rows' images on first use and keeps them in QPixmapCache under a key made
 * from the image number. Later calls return the cached pixmap. One the cache has evicted is simply
 * drawn again.
 */
#include "device/OverviewImages.h"

#include <QPainter>
#include <QPixmapCache>

namespace korvel::gui {

namespace {

void paintChip(QPainter& painter) {
    painter.setPen(QColor(70, 70, 70));
    // x takes 4, 6, 8 and 10, giving four pins above the chip's body and four below.
    for (int x = 4; x <= 11; x += 2) {
        painter.drawLine(x, 1, x, 2);
        painter.drawLine(x, 11, x, 12);
    }
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(90, 110, 140));
    painter.drawRect(2, 3, 11, 7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 205, 225));
    // A small light dot in the body's top-left corner.
    painter.drawEllipse(QPointF(4.5, 5.5), 1, 1);
}

void paintInformation(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(30, 80, 160));
    painter.setBrush(QColor(60, 120, 210));
    painter.drawEllipse(QRectF(1.5, 0.5, 13, 13));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(8, 3.8), 1.2, 1.2);
    painter.drawRect(QRectF(7, 6, 2, 5.5));
}

} // namespace

QPixmap overviewRowImage(int image) {
    // One key per image number, so the two images never overwrite each other in the cache.
    const QString key = QStringLiteral("korvel-overview-row-%1").arg(image);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(OVERVIEW_IMAGE_WIDTH, OVERVIEW_IMAGE_HEIGHT);
    // The pixmap is cleared to transparent first, so only the drawn shape covers the row's
    // background.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Any number other than 0 gets the information sign.
    if (image == 0)
        paintChip(painter);
    else
        paintInformation(painter);
    // Painting is ended before the pixmap is stored and returned, so the copies hold the finished
    // image.
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace korvel::gui
