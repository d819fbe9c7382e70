/*
 * Draws each cell as the base delegate does, then a Mid-coloured line along its bottom and right
 * edges, so that neighbouring cells together form a grid.
 */
#include "app/GridLineDelegate.h"

#include <QPainter>

namespace korvel::gui {

void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    // save and restore keep the pen change from reaching later painting.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

} // namespace korvel::gui
