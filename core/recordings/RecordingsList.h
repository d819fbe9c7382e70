// What the deletion and signing jobs need of the recordings list: its selected rows, removing a
// row, the folder box, and the status line. The GUI's list and the CLI's plain rows implement it;
// the jobs call it from their worker thread while the list is held still by the modal dialog.
#pragma once

#include "recordings/RecordingEntry.h"

#include <string>

namespace korvel {

class RecordingsList {
public:
    virtual ~RecordingsList() = default;

    // The first selected row at or after `from`, in row order; -1 when there is none.
    virtual int nextSelected(int from) const = 0;
    // A copy of the row's entry.
    virtual RecordingEntry entry(int row) const = 0;
    // Removes the row and frees its entry; the rows after it move up by one.
    virtual void removeRow(int row) = 0;
    // Removes the folder box entry equal to path (whole text, ignoring case), if there is one.
    virtual void removeFolderEntry(const std::string& path) = 0;
    // The status line of the deletion dialog: the path being deleted.
    virtual void setStatusText(const std::string& text) = 0;
};

} // namespace korvel
