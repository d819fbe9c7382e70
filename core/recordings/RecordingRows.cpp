/*
 * Implements RecordingsList over plain vectors. Each row keeps its entry and a selected mark, the
 * folder box is a list of path strings, and status texts go to an optional callback. The jobs walk
 * the selection with nextSelected and remove rows by index, so the later rows shift down.
 */
#include "recordings/RecordingRows.h"

#include "recordings/RecordingSort.h"

#include <algorithm>

namespace korvel {

void RecordingRows::add(RecordingEntry entry, bool selected) {
    rows.push_back({std::move(entry), selected});
}

int RecordingRows::nextSelected(int from) const {
    // A negative from starts the scan at row 0.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < rows.size(); ++i)
        if (rows[i].selected)
            return static_cast<int>(i);
    return -1;
}

RecordingEntry RecordingRows::entry(int row) const {
    // at() throws std::out_of_range for a bad row, whereas removeRow ignores one.
    return rows.at(static_cast<size_t>(row)).entry;
}

void RecordingRows::removeRow(int row) {
    if (row >= 0 && static_cast<size_t>(row) < rows.size())
        rows.erase(rows.begin() + row);
}

void RecordingRows::removeFolderEntry(const std::string& path) {
    const auto found = std::find_if(folderBox.begin(), folderBox.end(), [&path](const std::string& entry) {
        // Only the first entry that matches, ignoring case, is removed.
        return equalIgnoringCase(entry, path);
    });
    if (found != folderBox.end())
        folderBox.erase(found);
}

void RecordingRows::setStatusText(const std::string& text) {
    // With no callback set, the status text is dropped.
    if (onStatus)
        onStatus(text);
}

} // namespace korvel
