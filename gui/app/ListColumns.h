// The columns of a report list: widths remembered as "Column%uWidth" in the list's settings
// section (saved when the list goes away), default widths by percentage, and the sort indicator.
// A QTreeWidget gets its columns from here; a tree view over a model has its columns from the
// model, which is given their titles.
#pragma once

#include <QPointer>
#include <QString>
#include <QTreeWidget>

namespace korvel::gui {

enum class SortMarker { None, Up, Down };

class ListColumns {
public:
    ListColumns(QTreeView* list, QString section);
    // Saves the widths, if the list still exists.
    ~ListColumns();
    ListColumns(const ListColumns&) = delete;
    ListColumns& operator=(const ListColumns&) = delete;

    // Adds the next column: its remembered width, else percent of the list's width, else (percent
    // <= 0) the room the earlier columns left. Returns its index.
    int addColumn(const QString& title, int percent, Qt::Alignment alignment = Qt::AlignLeft);
    void saveWidths() const;
    // Shows the marker on column (and on no other), and shades the column as the sorted one.
    void setSortIndicator(int column, SortMarker marker);

    int count() const { return count_; }

private:
    QPointer<QTreeView> list_;
    QString section_;
    int count_ = 0;
};

} // namespace korvel::gui
