// A plain recordings list: rows with a selected mark, a folder box and a status line, for callers
// that show no list of their own (the command line, tests).
#pragma once

#include "recordings/RecordingsList.h"

#include <functional>
#include <string>
#include <vector>

namespace korvel {

class RecordingRows : public RecordingsList {
public:
    struct Row {
        RecordingEntry entry;
        bool selected = false;
    };

    std::vector<Row> rows;
    std::vector<std::string> folderBox;
    // Called with every status text.
    std::function<void(const std::string&)> onStatus;

    void add(RecordingEntry entry, bool selected);

    int nextSelected(int from) const override;
    RecordingEntry entry(int row) const override;
    void removeRow(int row) override;
    void removeFolderEntry(const std::string& path) override;
    void setStatusText(const std::string& text) override;
};

} // namespace korvel
