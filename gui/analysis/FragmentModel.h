// The fragments list of the watermark check: one row per stretch of the recording (Begin, End,
// Duration and Info as the core writes them), filled once the scan has ended. The fragment strip
// draws the same rows.
#pragma once

#include "analysis/FragmentRows.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

namespace korvel::gui {

class FragmentModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { BEGIN_COLUMN, END_COLUMN, DURATION_COLUMN, INFO_COLUMN, COLUMN_COUNT };

    explicit FragmentModel(QObject* parent = nullptr);

    // The rows of a scan of dataSize bytes of audio at byteRate bytes per second.
    void setRows(std::vector<FragmentRow> rows, uint32_t byteRate, uint32_t dataSize);
    const std::vector<FragmentRow>& rows() const { return rows_; }
    uint32_t dataSize() const { return dataSize_; }
    // Begin, End, Duration and Info of a row, as the list shows them.
    const std::array<QString, COLUMN_COUNT>& texts(int row) const {
        return texts_.at(static_cast<size_t>(row));
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<FragmentRow> rows_;
    std::vector<std::array<QString, COLUMN_COUNT>> texts_;
    uint32_t dataSize_ = 0;
};

} // namespace korvel::gui
