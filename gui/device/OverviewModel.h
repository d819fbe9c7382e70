// The Overview list's model: the groups "Memory state" and "Miscellaneous" with their rows, each
// with its image, its parameter name and the value the page last set (blank while no recorder is
// connected).
#pragma once

#include "app/GroupedListModel.h"
#include "device/OverviewRows.h"

#include <array>

namespace korvel::gui {

class OverviewModel : public GroupedListModel {
    Q_OBJECT
public:
    enum Column { PARAMETER_COLUMN = 0, VALUE_COLUMN = 1, COLUMN_COUNT = 2 };

    explicit OverviewModel(QObject* parent = nullptr);

    // row: an OverviewRowIndex.
    void setValue(int row, const QString& value);
    QString value(int row) const { return values_.at(static_cast<size_t>(row)); }
    void clearValues();
    QModelIndex indexOfRow(int row, int column = PARAMETER_COLUMN) const;

protected:
    int groupCount() const override { return static_cast<int>(OVERVIEW_GROUPS.size()); }
    int rowsInGroup(int group) const override;
    QString groupTitle(int group) const override;
    QVariant rowData(int group, int position, int column, int role) const override;

private:
    // The OverviewRowIndex of the position-th row of group, or -1.
    static int rowOf(int group, int position);

    std::array<QString, OVERVIEW_ROW_COUNT> values_;
};

} // namespace korvel::gui
