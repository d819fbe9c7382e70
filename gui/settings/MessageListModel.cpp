/*
 * Holds the validation messages as a flat vector of text and setting pairs and shows them to Qt
 * views as a one-level list. add wraps each append in the insert-rows notifications. clear resets
 * the whole model. itemAt and textAt give bounds-checked access by row.
 */
#include "settings/MessageListModel.h"

namespace korvel::gui {

void MessageListModel::clear() {
    // Skips the reset when there is nothing to remove, so attached views are not rebuilt for no
    // change.
    if (messages_.empty())
        return;
    beginResetModel();
    messages_.clear();
    endResetModel();
}

void MessageListModel::add(const std::string& text, SettingItem* item) {
    // The new row's index is the current size: a third message lands at row 2.
    const int row = static_cast<int>(messages_.size());
    beginInsertRows({}, row, row);
    messages_.push_back({QString::fromStdString(text), item});
    endInsertRows();
}

SettingItem* MessageListModel::itemAt(int row) const {
    if (row < 0 || row >= rowCount())
        return nullptr;
    return messages_[static_cast<size_t>(row)].item;
}

QString MessageListModel::textAt(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return messages_[static_cast<size_t>(row)].text;
}

int MessageListModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children, which keeps the model flat.
    return parent.isValid() ? 0 : static_cast<int>(messages_.size());
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The tooltip repeats the text; the setting pointer is not served through data and is read
    // with itemAt instead.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return messages_[static_cast<size_t>(index.row())].text;
    return {};
}

} // namespace korvel::gui
