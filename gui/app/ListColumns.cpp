/*
 * Adds a list's columns one at a time, either to a QTreeWidget directly or through the model's
 * setHeaderData. Each column is sized from its remembered width, a percentage or the room left,
 * and widths are written back by column index to the list's settings section. The sort indicator
 * pairs the header's marker with a delegate that shades the sorted column.
 */
#include "app/ListColumns.h"

#include "app/AppSettings.h"
#include "app/ColumnWidth.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace korvel::gui {

namespace {

// Shades the sorted column a little, as report lists do.
class SortedColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // -1 shades no column.
    int column = -1;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only cells without a background of their own get the shade, a colour about 6 percent
        // darker than the base colour.
        if (index.column() == column && option->backgroundBrush.style() == Qt::NoBrush)
            option->backgroundBrush = option->palette.base().color().darker(106);
    }
};

QString valueName(int index) {
    return QString::fromStdString(columnWidthValueName(static_cast<unsigned>(index)));
}

} // namespace

ListColumns::ListColumns(QTreeView* list, QString section) : list_(list), section_(std::move(section)) {
    // Columns keep the widths they are given; the last one does not stretch over the rest.
    list->header()->setStretchLastSection(false);
    if (auto* widget = qobject_cast<QTreeWidget*>(list))
        widget->setColumnCount(0);
}

ListColumns::~ListColumns() {
    // QPointer becomes null once the list is destroyed, so widths are saved only while the list
    // still exists.
    if (list_)
        saveWidths();
}

int ListColumns::addColumn(const QString& title, int percent, Qt::Alignment alignment) {
    const int index = count_;
    SettingsSection settings(section_);
    // A missing value reads as 0, and that 0 is passed to initialColumnWidth as the stored width.
    const int stored = settings->value(valueName(index), 0).toInt();
    const int clientWidth = list_->maximumViewportSize().width();
    const int previousRight =
        index > 0 ? list_->header()->sectionPosition(index - 1) + list_->header()->sectionSize(index - 1) : 0;
    if (auto* widget = qobject_cast<QTreeWidget*>(list_.data())) {
        // Grows the widget by one column, so index is always the new last column.
        widget->setColumnCount(index + 1);
        QTreeWidgetItem* header = widget->headerItem();
        header->setText(index, title);
        header->setTextAlignment(index, alignment | Qt::AlignVCenter);
    } else {
        QAbstractItemModel* model = list_->model();
        // For a model view, the title reaches the header only through the model, such as
        // GroupedListModel's HeaderTitles.
        model->setHeaderData(index, Qt::Horizontal, title);
        model->setHeaderData(index, Qt::Horizontal, (alignment | Qt::AlignVCenter).toInt(),
                             Qt::TextAlignmentRole);
    }
    list_->header()->resizeSection(index, initialColumnWidth(stored, percent, clientWidth, previousRight));
    count_ = index + 1;
    return index;
}

void ListColumns::saveWidths() const {
    SettingsSection settings(section_);
    // Writes the current width of every column added so far.
    for (int i = 0; i < count_; ++i)
        settings->setValue(valueName(i), list_->header()->sectionSize(i));
}

void ListColumns::setSortIndicator(int column, SortMarker marker) {
    QHeaderView* header = list_->header();
    header->setSortIndicatorShown(marker != SortMarker::None);
    // None hides the marker and sets the indicator to section -1; Up maps to ascending and Down to
    // descending.
    header->setSortIndicator(marker == SortMarker::None ? -1 : column,
                             marker == SortMarker::Down ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The shading delegate is installed on the first call where the list's delegate is not already
    // one.
    auto* delegate = dynamic_cast<SortedColumnDelegate*>(list_->itemDelegate());
    if (!delegate) {
        delegate = new SortedColumnDelegate(list_);
        list_->setItemDelegate(delegate);
    }
    // The viewport is repainted only when the shaded column changes.
    if (delegate->column != column) {
        delegate->column = column;
        list_->viewport()->update();
    }
}

} // namespace korvel::gui
