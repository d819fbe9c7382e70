/*
 * Keeps one title and one alignment per column, for the horizontal header only. Vertical headers
 * and sections outside the column count give nothing and take nothing.
 */
#include "app/HeaderTitles.h"

namespace korvel::gui {

bool HeaderTitles::holds(int section, Qt::Orientation orientation) const {
    return orientation == Qt::Horizontal && section >= 0 && static_cast<size_t>(section) < titles_.size();
}

QVariant HeaderTitles::data(int section, Qt::Orientation orientation, int role) const {
    if (!holds(section, orientation))
        return {};
    // The title doubles as the header's tooltip.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return titles_[static_cast<size_t>(section)];
    if (role == Qt::TextAlignmentRole)
        return alignments_[static_cast<size_t>(section)];
    return {};
}

bool HeaderTitles::set(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (!holds(section, orientation))
        return false;
    // Both the display and edit roles set the title, which is stored as a string.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        titles_[static_cast<size_t>(section)] = value.toString();
    else if (role == Qt::TextAlignmentRole)
        alignments_[static_cast<size_t>(section)] = value;
    else
        return false;
    return true;
}

} // namespace korvel::gui
