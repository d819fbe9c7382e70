// The order of the recordings list: folders first, then the sort column's key, then the name.
#pragma once

#include "recordings/RecordingEntry.h"

#include <string>
#include <vector>

namespace korvel {

// Ascending order of two rows by a column: negative when a comes first, positive when b does.
// Descending order is the exact reverse (folders then come last).
int CompareEntries(const RecordingEntry& a, const RecordingEntry& b, int column);

// Names as the user's locale orders them, ignoring case; hyphens and apostrophes count like
// any other character.
int compareNames(const std::string& a, const std::string& b);

// Whole-text equality ignoring case (the folder box's exact search).
bool equalIgnoringCase(const std::string& a, const std::string& b);

// The positions of the entries in sorted order: the first element is the index of the entry that
// comes first.
std::vector<size_t> sortedOrder(const std::vector<RecordingEntry>& entries, int column, bool ascending);

void sortEntries(std::vector<RecordingEntry>& entries, int column, bool ascending);

// The row to select after sorting: the first whose name begins with `remembered`, else the first.
// -1 for an empty list.
int rowToSelect(const std::vector<RecordingEntry>& entries, const std::string& remembered);

} // namespace korvel
