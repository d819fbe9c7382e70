// Grid lines between the rows and columns of a report list drawn by a tree view.
#pragma once

#include <QStyledItemDelegate>

namespace korvel::gui {

class GridLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace korvel::gui
