/*
 * Tracks the listed folder as the root plus a '/'-separated relative path. enter moves down, up
 * moves to the parent and remembers the folder left so that the next listing can reselect it, and
 * choose jumps to a given folder. FolderHistory keeps the folder box's paths ordered by
 * compareNames and unique ignoring case. Free helpers collect the paths of selected rows and
 * translate the persisted style and sort column values.
 */
#include "recordings/RecordingsLocation.h"

#include "app/Errors.h"
#include "recordings/DeletionJob.h"
#include "recordings/FolderListing.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingSort.h"

#include <algorithm>
#include <filesystem>

namespace korvel {

namespace {

bool isFolder(const std::string& path) {
    std::error_code error;
    // The error_code overload returns false for a missing or unreadable path instead of throwing.
    return std::filesystem::is_directory(path, error);
}

} // namespace

std::string RecordingsLocation::listedFolder() const {
    return current_.empty() ? root_ : joinPath(root_, current_);
}

void RecordingsLocation::enter(const std::string& name) {
    // The name is not checked here; fallBackIfMissing returns to the root if the listed folder is
    // gone.
    current_ = current_.empty() ? name : current_ + "/" + name;
}

bool RecordingsLocation::up() {
    if (current_.empty())
        return false;
    // From "records/day1", up remembers "day1" and leaves "records". From "records", it remembers
    // "records" and leaves the root.
    const size_t cut = current_.rfind('/');
    if (cut == std::string::npos) {
        remembered_ = current_;
        current_.clear();
    } else {
        remembered_ = current_.substr(cut + 1);
        current_.resize(cut);
    }
    return true;
}

void RecordingsLocation::fallBackIfMissing() {
    if (!isFolder(listedFolder()))
        current_.clear();
}

bool RecordingsLocation::choose(const std::string& path) {
    if (!isFolder(path))
        return false;
    std::string base = root_;
    // Trailing slashes are dropped on both sides so that "X/" matches "X", but a lone "/" is kept.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string stripped = path;
    while (stripped.size() > 1 && stripped.back() == '/')
        stripped.pop_back();
    if (stripped == base) {
        current_.clear();
        return true;
    }
    try {
        // pathOnVolume throws Exception for a path it cannot place under the root; current_ then
        // stays as it was and choose returns false.
        current_ = pathOnVolume(root_, stripped);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

size_t FolderHistory::add(const std::string& path) {
    // An existing entry wins even when its case differs, and its stored spelling is kept.
    if (const int at = find(path); at >= 0)
        return static_cast<size_t>(at);
    // upper_bound needs entries_ already ordered by compareNames. It inserts after any names that
    // compare equal.
    const auto place =
        std::upper_bound(entries_.begin(), entries_.end(), path,
                         [](const std::string& a, const std::string& b) { return compareNames(a, b) < 0; });
    return static_cast<size_t>(entries_.insert(place, path) - entries_.begin());
}

void FolderHistory::remove(const std::string& path) {
    if (const int at = find(path); at >= 0)
        entries_.erase(entries_.begin() + at);
}

int FolderHistory::find(const std::string& path) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (equalIgnoringCase(entries_[i], path))
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> selectedPaths(const RecordingsList& list, const std::string& listedFolder) {
    std::vector<std::string> paths;
    // Searching from row + 1 visits each selected row once, and -1 ends the loop.
    for (int row = list.nextSelected(0); row >= 0; row = list.nextSelected(row + 1))
        paths.push_back(joinPath(listedFolder, list.entry(row).name));
    return paths;
}

ListStyle listStyleFromStored(unsigned stored) {
    return {(stored & STYLE_GRID_LINES) != 0, (stored & STYLE_FULL_ROW_SELECT) != 0};
}

unsigned listStyleToStore(const ListStyle& style) {
    // Info tips and double buffering are always stored, but listStyleFromStored reads back only
    // the two user bits.
    return (style.gridLines ? STYLE_GRID_LINES : 0) | (style.fullRowSelect ? STYLE_FULL_ROW_SELECT : 0) |
           STYLE_INFO_TIP | STYLE_DOUBLE_BUFFER;
}

int sortColumnFromStored(long long stored) {
    // Out-of-range values such as 7 or -1 fall back to column 0, the name.
    return stored >= 0 && stored < RECORDING_COLUMN_COUNT ? static_cast<int>(stored) : 0;
}

} // namespace korvel
