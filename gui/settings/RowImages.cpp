/*
 * Draws and caches the settings list's row icons. rowPixmap looks up each image and mark pair in
 * the global QPixmapCache under a key built from the two enum values. On a miss, drawRowPixmap
 * paints the base SVG and then any mark SVG over it onto a transparent pixmap of the row image
 * size.
 */
#include "settings/RowImages.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace korvel::gui {

namespace {

void paintResource(QPainter& painter, const char* name) {
    // Loads the Qt resource :/icons/<name>.svg and scales it to fill the whole row image
    // rectangle.
    QSvgRenderer renderer(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
    renderer.render(&painter, QRectF(0, 0, ROW_IMAGE_WIDTH, ROW_IMAGE_HEIGHT));
}

QPixmap drawRowPixmap(RowImage image, RowMark mark) {
    QPixmap pixmap(ROW_IMAGE_WIDTH, ROW_IMAGE_HEIGHT);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintResource(painter, image == RowImage::SettingWithEditor ? "setting-editor" : "setting");
    // RowMark::None adds no overlay.
    if (mark == RowMark::Error)
        paintResource(painter, "mark-error");
    else if (mark == RowMark::Ok)
        paintResource(painter, "mark-ok");
    return pixmap;
}

} // namespace

QPixmap rowPixmap(RowImage image, RowMark mark) {
    const QString key =
        QStringLiteral("korvel-setting-row-%1-%2").arg(static_cast<int>(image)).arg(static_cast<int>(mark));
    QPixmap pixmap;
    // The cache may evict entries at any time; a miss simply redraws and reinserts the pixmap.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = drawRowPixmap(image, mark);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace korvel::gui
