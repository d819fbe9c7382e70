#include "settings/SettingsModel.h"

#include "app/Translation.h"
#include "settings/RowImages.h"

namespace korvel::gui {

SettingsModel::SettingsModel(RecorderSettings& settings, QObject* parent)
    : GroupedListModel(COLUMN_COUNT, parent), settings_(settings) {
    for (const SettingsRow& row : settings.displayRows())
        groups_.at(static_cast<size_t>(row.group)).push_back({row.item, {}, RowMark::None});
}

void SettingsModel::setConnected(bool connected) {
    connected_ = connected;
    if (!connected) {
        for (auto& group : groups_)
            for (Row& row : group)
                row.value.clear();
        refreshMarks();
        for (int g = 0; g < GROUP_COUNT; ++g) {
            const int last = static_cast<int>(groups_[static_cast<size_t>(g)].size()) - 1;
            if (last >= 0)
                emit dataChanged(index(0, VALUE_COLUMN, index(g, 0)), index(last, VALUE_COLUMN, index(g, 0)));
        }
    }
}

void SettingsModel::refreshValue(const SettingItem& item) {
    Row* row = findRow(item);
    if (!row || !connected_)
        return;
    row->value = QString::fromStdString(item.formatValue());
    const QModelIndex changed = indexOf(item, VALUE_COLUMN);
    emit dataChanged(changed, changed);
}

void SettingsModel::refreshAllValues() {
    for (const SettingsRow& row : settings_.displayRows())
        refreshValue(*row.item);
}

void SettingsModel::refreshMarks() {
    for (auto& group : groups_) {
        for (Row& row : group) {
            const RowMark wanted = rowMark(*row.item, connected_);
            if (row.mark == wanted)
                continue;
            row.mark = wanted;
            const QModelIndex changed = indexOf(*row.item);
            emit dataChanged(changed, changed,
                             {Qt::DecorationRole, Qt::AccessibleDescriptionRole, MARK_ROLE});
        }
    }
}

SettingsModel::Row* SettingsModel::findRow(const SettingItem& item, int* group, int* position) {
    for (int g = 0; g < GROUP_COUNT; ++g) {
        auto& rows = groups_[static_cast<size_t>(g)];
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].item == &item) {
                if (group)
                    *group = g;
                if (position)
                    *position = static_cast<int>(i);
                return &rows[i];
            }
        }
    }
    return nullptr;
}

QModelIndex SettingsModel::indexOf(const SettingItem& item, int column) const {
    int group = 0;
    int position = 0;
    if (!const_cast<SettingsModel*>(this)->findRow(item, &group, &position))
        return {};
    return rowIndex(group, position, column);
}

SettingItem* SettingsModel::itemAt(const QModelIndex& index) {
    if (!index.isValid() || isGroupRow(index))
        return nullptr;
    return static_cast<SettingItem*>(index.data(ITEM_ROLE).value<void*>());
}

int SettingsModel::rowsInGroup(int group) const {
    return static_cast<int>(groups_[static_cast<size_t>(group)].size());
}

QString SettingsModel::groupTitle(int group) const {
    return coreText(SETTINGS_GROUPS[group]);
}

QVariant SettingsModel::rowData(int group, int position, int column, int role) const {
    return itemData(groups_[static_cast<size_t>(group)][static_cast<size_t>(position)], column, role);
}

QVariant SettingsModel::itemData(const Row& row, int column, int role) const {
    switch (role) {
    case ITEM_ROLE:
        return QVariant::fromValue(static_cast<void*>(row.item));
    case MARK_ROLE:
        return static_cast<int>(row.mark);
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return column == PARAMETER_COLUMN ? coreText(row.item->itemName()) : row.value;
    case Qt::DecorationRole:
        if (column == PARAMETER_COLUMN)
            return rowPixmap(rowImage(*row.item), row.mark);
        return {};
    case Qt::AccessibleDescriptionRole:
        if (column != PARAMETER_COLUMN || row.mark == RowMark::None)
            return {};
        return row.mark == RowMark::Error ? tr("Has errors") : tr("No errors");
    default:
        return {};
    }
}

} // namespace korvel::gui
