// The model of a grouped report list (the Overview and Settings pages): groups, each a bold title
// that spans its line, with their rows under them; and the column titles and alignments that the
// list's columns (ListColumns) give it. A subclass says how many groups and rows there are, what
// each group is called and what each row shows.
#pragma once

#include "app/HeaderTitles.h"

#include <QAbstractItemModel>
#include <QString>
#include <vector>

namespace korvel::gui {

class GroupedListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    GroupedListModel(int columnCount, QObject* parent);

    static bool isGroupRow(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

protected:
    virtual int groupCount() const = 0;
    virtual int rowsInGroup(int group) const = 0;
    virtual QString groupTitle(int group) const = 0;
    virtual QVariant rowData(int group, int position, int column, int role) const = 0;

    // The index of the position-th row of group.
    QModelIndex rowIndex(int group, int position, int column) const;
    // The group of a row's index.
    static int groupOf(const QModelIndex& row) { return static_cast<int>(row.internalId()); }

private:
    // internalId of a group's own index; a row's is the index of its group.
    static constexpr quintptr GROUP_ID = ~quintptr(0);

    const int columns_;
    HeaderTitles titles_;
};

} // namespace korvel::gui
