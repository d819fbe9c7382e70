// The settings list's model: the three groups, and under them one row per setting item with its
// name and value as the core formats them, its image and its validation mark. The value texts are
// set when the page says so (after a read or a change) and are blank, like the marks, while no
// recorder is connected.
#pragma once

#include "app/HeaderTitles.h"
#include "settings/RecorderSettings.h"
#include "settings/RowMarks.h"

#include <QAbstractItemModel>
#include <QString>
#include <array>
#include <vector>

namespace korvel::gui {

class SettingsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { PARAMETER_COLUMN = 0, VALUE_COLUMN = 1, COLUMN_COUNT = 2 };
    enum Role {
        ITEM_ROLE = Qt::UserRole + 1, // the row's SettingItem*
        MARK_ROLE,                    // the row's RowMark, as an int
    };

    explicit SettingsModel(RecorderSettings& settings, QObject* parent = nullptr);

    // Connected: values and marks can be shown. Going disconnected blanks every value and mark.
    void setConnected(bool connected);
    bool connected() const { return connected_; }
    // The row's value text from the item (nothing while disconnected).
    void refreshValue(const SettingItem& item);
    void refreshAllValues();
    // The marks from the items' error flags; only rows whose mark changes are touched.
    void refreshMarks();

    QModelIndex indexOf(const SettingItem& item, int column = PARAMETER_COLUMN) const;
    static SettingItem* itemAt(const QModelIndex& index);
    static bool isGroupRow(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    struct Row {
        SettingItem* item;
        QString value;
        RowMark mark = RowMark::None;
    };
    static constexpr int GROUP_COUNT = static_cast<int>(std::size(SETTINGS_GROUPS));
    // internalId of a group row; an item row's is its group's index.
    static constexpr quintptr GROUP_ID = ~quintptr(0);

    Row* findRow(const SettingItem& item, int* group = nullptr, int* position = nullptr);
    QVariant itemData(const Row& row, int column, int role) const;

    RecorderSettings& settings_;
    std::array<std::vector<Row>, GROUP_COUNT> groups_;
    HeaderTitles titles_{COLUMN_COUNT};
    bool connected_ = false;
};

} // namespace korvel::gui
