// Where the recordings list is: the recorder's volume root, the current folder below it, the name
// to select after the next listing, and the folder box's history of folders met.
#pragma once

#include "recordings/RecordingsList.h"

#include <string>
#include <vector>

namespace korvel {

// The folder the list opens once the recorder is connected.
inline constexpr char RECORDS_FOLDER[] = "records";

class RecordingsLocation {
public:
    void setRoot(std::string root) { root_ = std::move(root); }
    const std::string& root() const { return root_; }
    // Relative to the root with '/' separators; empty at the root.
    const std::string& current() const { return current_; }
    void setCurrent(std::string folder) { current_ = std::move(folder); }
    // Root + current folder.
    std::string listedFolder() const;
    bool inSubfolder() const { return !current_.empty(); }

    // The name to select after the next listing (empty: the first row); taken by the listing.
    const std::string& remembered() const { return remembered_; }
    void remember(std::string name) { remembered_ = std::move(name); }

    // Into a sub-folder of the current folder.
    void enter(const std::string& name);
    // To the parent folder, remembering the folder left; false at the root.
    bool up();
    // The current folder becomes the root when the listed folder is gone.
    void fallBackIfMissing();
    // The folder a folder box entry names; false when it is not on the volume or not a folder.
    bool choose(const std::string& path);

private:
    std::string root_;
    std::string current_;
    std::string remembered_;
};

// The folder box's entries: full folder paths in the order of names, each once (ignoring case).
class FolderHistory {
public:
    // Adds path unless it is there already; returns its position.
    size_t add(const std::string& path);
    // Removes the entry equal to path (whole text, ignoring case), if there is one.
    void remove(const std::string& path);
    void clear() { entries_.clear(); }
    const std::vector<std::string>& entries() const { return entries_; }
    // The position of path, or -1.
    int find(const std::string& path) const;

private:
    std::vector<std::string> entries_;
};

// The full paths of the list's selected rows in row order: what a copy or a drag hands over.
std::vector<std::string> selectedPaths(const RecordingsList& list, const std::string& listedFolder);

// The list's persisted state: section "TabStorage\FileList" with "StyleEx", "SortColumn" and
// "SortDirection" (and the column widths), section "TabStorage" with "SignDir".
inline constexpr char FILE_LIST_SECTION[] = "TabStorage\\FileList";
inline constexpr char STYLE_VALUE[] = "StyleEx";
inline constexpr char SORT_COLUMN_VALUE[] = "SortColumn";
inline constexpr char SORT_DIRECTION_VALUE[] = "SortDirection";
inline constexpr char STORAGE_SECTION[] = "TabStorage";
inline constexpr char SIGN_DIR_VALUE[] = "SignDir";

// Extended style bits of the list: grid lines and full-row selection are the user's; info tips and
// double buffering the list always has.
inline constexpr unsigned STYLE_GRID_LINES = 0x01;
inline constexpr unsigned STYLE_FULL_ROW_SELECT = 0x20;
inline constexpr unsigned STYLE_INFO_TIP = 0x400;
inline constexpr unsigned STYLE_DOUBLE_BUFFER = 0x10000;

struct ListStyle {
    bool gridLines = false;
    bool fullRowSelect = false;
};
// Only grid lines and full-row selection are taken from a stored value.
ListStyle listStyleFromStored(unsigned stored);
unsigned listStyleToStore(const ListStyle& style);
// A stored column of 7 or more (or below 0) counts as 0.
int sortColumnFromStored(long long stored);

} // namespace korvel
