// The settings list's model: the three groups, and under them one row per setting item with its
// name and value as the core formats them, its image and its validation mark. The value texts are
// set when the page says so (after a read or a change) and are blank, like the marks, while no
// recorder is connected.
#pragma once

#include "app/GroupedListModel.h"
#include "settings/RecorderSettings.h"
#include "settings/RowMarks.h"

#include <QString>
#include <array>
#include <vector>

namespace korvel::gui {

class SettingsModel : public GroupedListModel {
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

protected:
    int groupCount() const override { return GROUP_COUNT; }
    int rowsInGroup(int group) const override;
    QString groupTitle(int group) const override;
    QVariant rowData(int group, int position, int column, int role) const override;

private:
    struct Row {
        SettingItem* item;
        QString value;
        RowMark mark = RowMark::None;
    };
    static constexpr int GROUP_COUNT = static_cast<int>(std::size(SETTINGS_GROUPS));

    Row* findRow(const SettingItem& item, int* group = nullptr, int* position = nullptr);
    QVariant itemData(const Row& row, int column, int role) const;

    RecorderSettings& settings_;
    std::array<std::vector<Row>, GROUP_COUNT> groups_;
    bool connected_ = false;
};

} // namespace korvel::gui
