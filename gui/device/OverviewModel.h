// The Overview list's model: the groups "Memory state" and "Miscellaneous" with their rows, each
// with its image, its parameter name and the value the page last set (blank while no recorder is
// connected). The column titles are given by the list's columns (ListColumns).
#pragma once

#include "device/OverviewRows.h"

#include <QAbstractItemModel>
#include <QString>
#include <array>

namespace korvel::gui {

class OverviewModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { PARAMETER_COLUMN = 0, VALUE_COLUMN = 1, COLUMN_COUNT = 2 };

    explicit OverviewModel(QObject* parent = nullptr);

    // row: an OverviewRowIndex.
    void setValue(int row, const QString& value);
    QString value(int row) const { return values_.at(static_cast<size_t>(row)); }
    void clearValues();
    QModelIndex indexOfRow(int row, int column = PARAMETER_COLUMN) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    // internalId of a group's own index; a row's is the index of its group.
    static constexpr quintptr GROUP_ID = ~quintptr(0);
    static constexpr int GROUP_COUNT = static_cast<int>(OVERVIEW_GROUPS.size());

    // The OverviewRowIndex of the position-th row of group, or -1.
    static int rowOf(int group, int position);
    QVariant rowData(int row, int column, int role) const;

    std::array<QString, OVERVIEW_ROW_COUNT> values_;
    std::array<QString, COLUMN_COUNT> titles_;
    std::array<QVariant, COLUMN_COUNT> alignments_;
};

} // namespace korvel::gui
