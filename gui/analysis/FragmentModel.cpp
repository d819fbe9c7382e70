/*
 * Turns the core's fragment rows into a read-only four-column table. setRows stores the rows and
 * builds every row's display texts once, so data and the strip's texts() only index into that
 * cache.
 */
#include "analysis/FragmentModel.h"

#include "app/Translation.h"

namespace korvel::gui {

FragmentModel::FragmentModel(QObject* parent) : QAbstractTableModel(parent) {}

void FragmentModel::setRows(std::vector<FragmentRow> rows, uint32_t byteRate, uint32_t dataSize) {
    beginResetModel();
    rows_ = std::move(rows);
    dataSize_ = dataSize;
    // texts_ is rebuilt from empty so that it stays index-aligned with rows_; texts(row) and data
    // both depend on the two vectors having the same length.
    texts_.clear();
    for (const FragmentRow& row : rows_) {
        const auto texts = fragmentRowTexts(row, byteRate);
        // Begin, End and Duration are taken as the core wrote them; only Info goes through
        // coreText.
        texts_.push_back({QString::fromStdString(texts[0]), QString::fromStdString(texts[1]),
                          QString::fromStdString(texts[2]), coreText(texts[3])});
    }
    endResetModel();
}

int FragmentModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FragmentModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant FragmentModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Display and tool tip return the same text, so a cut-off cell shows its full text on hover.
    // The column is used unchecked and stays below COLUMN_COUNT through columnCount.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return texts(index.row())[static_cast<size_t>(index.column())];
    return {};
}

QVariant FragmentModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= COLUMN_COUNT)
        return {};
    return coreText(FRAGMENT_COLUMNS[static_cast<size_t>(section)]);
}

} // namespace korvel::gui
