/*
 * Presents the settings as a two-level tree: GROUP_COUNT top-level group rows, each holding the
 * Row records of its items in displayRows order. Index internalIds encode the level. Group rows
 * carry GROUP_ID, and item rows carry their group's index, so parent() and data() locate a row
 * without stored pointers. Value texts and marks are cached in Row records and change only when
 * the page calls refreshValue, refreshAllValues, refreshMarks or setConnected. Each of these emits
 * dataChanged for what it touches.
 */
#include "settings/SettingsModel.h"

#include "app/Translation.h"
#include "settings/RowImages.h"

#include <QFont>

namespace korvel::gui {

SettingsModel::SettingsModel(RecorderSettings& settings, QObject* parent)
    : QAbstractItemModel(parent), settings_(settings) {
    for (const SettingsRow& row : settings.displayRows())
        groups_.at(static_cast<size_t>(row.group)).push_back({row.item, {}, RowMark::None});
}

void SettingsModel::setConnected(bool connected) {
    connected_ = connected;
    // Only disconnection touches rows here; after connecting, values fill in through later
    // refreshValue calls.
    if (!connected) {
        for (auto& group : groups_)
            for (Row& row : group)
                row.value.clear();
        // Runs after connected_ is cleared, so rowMark sees the disconnected state.
        refreshMarks();
        for (int g = 0; g < GROUP_COUNT; ++g) {
            // One dataChanged per group covers its value column from first to last row. An empty
            // group gives last -1 and is skipped, because a range ending before its start is not
            // valid.
            const int last = static_cast<int>(groups_[static_cast<size_t>(g)].size()) - 1;
            if (last >= 0)
                emit dataChanged(index(0, VALUE_COLUMN, index(g, 0)), index(last, VALUE_COLUMN, index(g, 0)));
        }
    }
}

void SettingsModel::refreshValue(const SettingItem& item) {
    Row* row = findRow(item);
    // Unknown items are ignored, and so is everything while disconnected, which keeps values
    // blank.
    if (!row || !connected_)
        return;
    row->value = QString::fromStdString(item.formatValue());
    const QModelIndex changed = indexOf(item, VALUE_COLUMN);
    emit dataChanged(changed, changed);
}

void SettingsModel::refreshAllValues() {
    // Walks displayRows rather than groups_; each refreshValue call does a linear findRow.
    for (const SettingsRow& row : settings_.displayRows())
        refreshValue(*row.item);
}

void SettingsModel::refreshMarks() {
    for (auto& group : groups_) {
        for (Row& row : group) {
            const RowMark wanted = rowMark(*row.item, connected_);
            // Unchanged marks emit nothing, so views repaint only rows whose mark actually
            // changed.
            if (row.mark == wanted)
                continue;
            row.mark = wanted;
            const QModelIndex changed = indexOf(*row.item);
            // Only the parameter-column index is sent, since the mark shows there, and the role
            // list tells views the text did not change.
            emit dataChanged(changed, changed,
                             {Qt::DecorationRole, Qt::AccessibleDescriptionRole, MARK_ROLE});
        }
    }
}

// Linear search through every group, matching by address; the out-parameters are optional and are
// filled only on a match.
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
    // findRow is non-const but only reads here. The returned index carries the group number as
    // internalId, as index() builds it.
    if (!const_cast<SettingsModel*>(this)->findRow(item, &group, &position))
        return {};
    return createIndex(position, column, static_cast<quintptr>(group));
}

SettingItem* SettingsModel::itemAt(const QModelIndex& index) {
    if (!index.isValid() || isGroupRow(index))
        return nullptr;
    // Static: reads the pointer back through ITEM_ROLE on the index itself, so it needs no model
    // instance.
    return static_cast<SettingItem*>(index.data(ITEM_ROLE).value<void*>());
}

bool SettingsModel::isGroupRow(const QModelIndex& index) {
    return index.isValid() && index.internalId() == GROUP_ID;
}

QModelIndex SettingsModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= COLUMN_COUNT || row < 0)
        return {};
    if (!parent.isValid())
        return row < GROUP_COUNT ? createIndex(row, column, GROUP_ID) : QModelIndex();
    // Only group rows have children, and parent.row() is the group number.
    if (!isGroupRow(parent) || row >= static_cast<int>(groups_[static_cast<size_t>(parent.row())].size()))
        return {};
    return createIndex(row, column, static_cast<quintptr>(parent.row()));
}

QModelIndex SettingsModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || isGroupRow(child))
        return {};
    // An item's internalId is its group number, which is also its group row's position under the
    // root.
    return createIndex(static_cast<int>(child.internalId()), 0, GROUP_ID);
}

int SettingsModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return GROUP_COUNT;
    // Only column 0 of a group row has children, so column 1 of a group shows none.
    if (isGroupRow(parent) && parent.column() == 0)
        return static_cast<int>(groups_[static_cast<size_t>(parent.row())].size());
    return 0;
}

int SettingsModel::columnCount(const QModelIndex&) const {
    return COLUMN_COUNT;
}

QVariant SettingsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (isGroupRow(index)) {
        // Group titles live in the parameter column only; the view spans that cell across both
        // columns.
        if (index.column() != PARAMETER_COLUMN)
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return coreText(SETTINGS_GROUPS[index.row()]);
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    // internalId selects the group, and row() selects the position within it.
    const Row& row = groups_[static_cast<size_t>(index.internalId())][static_cast<size_t>(index.row())];
    return itemData(row, index.column(), role);
}

QVariant SettingsModel::itemData(const Row& row, int column, int role) const {
    switch (role) {
    case ITEM_ROLE:
        return QVariant::fromValue(static_cast<void*>(row.item));
    case MARK_ROLE:
        return static_cast<int>(row.mark);
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The parameter column shows the core's item name and the value column shows the cached
        // value text; tooltips repeat the same text.
        return column == PARAMETER_COLUMN ? coreText(row.item->itemName()) : row.value;
    case Qt::DecorationRole:
        if (column == PARAMETER_COLUMN)
            return rowPixmap(rowImage(*row.item), row.mark);
        return {};
    case Qt::AccessibleDescriptionRole:
        // No accessible description is given in the value column or for an unmarked row.
        if (column != PARAMETER_COLUMN || row.mark == RowMark::None)
            return {};
        return row.mark == RowMark::Error ? tr("Has errors") : tr("No errors");
    default:
        return {};
    }
}

Qt::ItemFlags SettingsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant SettingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return titles_.data(section, orientation, role);
}

bool SettingsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    // headerDataChanged is emitted only when titles_.set accepts the value.
    if (!titles_.set(section, orientation, value, role))
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace korvel::gui
