/*
 * Orders recording rows: folders before files, then the column's key, then the user's locale order
 * of names from NameCollator, then raw bytes. The final byte comparison means two distinct names
 * never compare equal. CompareEntries collates the names directly. sortedOrder builds each name's
 * sort key once and sorts a permutation of indices, which sortEntries applies by moving the
 * entries. equalIgnoringCase compares ICU case-folded code points.
 */
#include "recordings/RecordingSort.h"

#include "app/Utf8.h"
#include "recordings/NameCollator.h"
#include "recordings/RecordingColumns.h"

#include <algorithm>
#include <numeric>
#include <unicode/uchar.h>

namespace korvel {

namespace {

// Case-folded code points; a byte that starts no valid sequence stays apart from every character.
std::u32string folded(const std::string& text) {
    // A broken byte maps to 0x110000 plus the byte, which is above every code point. A stray 0xFF
    // thus becomes 0x1100FF, which never equals a real character but still matches the same broken
    // byte in the other text.
    constexpr char32_t BROKEN_BYTE = 0x110000;
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        char32_t c = 0;
        // at holds where the sequence began, so the byte recorded for a failed decode is its first
        // byte.
        out += decodeUtf8(text, i, c)
                   ? static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT))
                   : BROKEN_BYTE + static_cast<unsigned char>(text[at]);
    }
    return out;
}

template <typename T> int compareValues(T a, T b) {
    // Gives a three-way result using operator< alone.
    return a < b ? -1 : b < a ? 1 : 0;
}

int compareKeys(const RecordingEntry& a, const RecordingEntry& b, int column) {
    switch (column) {
    case COLUMN_SIZE:
        return compareValues(a.size, b.size);
    case COLUMN_CREATED:
        return compareValues(a.created, b.created);
    case COLUMN_MODE:
        return compareValues(a.privateInfo.modeFlags, b.privateInfo.modeFlags);
    case COLUMN_SUMMARY:
        // The summary key is sample rate, then channels, then format tag. Bits per sample is not
        // compared, so two PCM rows differing only in bits fall through to the name.
        if (int c = compareValues(a.format.sampleRate, b.format.sampleRate))
            return c;
        if (int c = compareValues(a.format.channels, b.format.channels))
            return c;
        return compareValues(a.format.formatTag, b.format.formatTag);
    case COLUMN_DURATION:
        return compareValues(a.duration, b.duration);
    case COLUMN_SOURCE:
        return compareValues(a.privateInfo.sourceCode, b.privateInfo.sourceCode);
    default:
        // The name column and unknown columns have no key here, so their order comes from the
        // names alone.
        return 0;
    }
}

// Folders first, the column's key, then the names as nameOrder compares them; names equal but for
// case are ordered by their bytes, so that descending is the exact reverse.
template <typename NameOrder>
int compareRows(const RecordingEntry& a, const RecordingEntry& b, int column, NameOrder nameOrder) {
    if (a.isFolder() != b.isFolder())
        return a.isFolder() ? -1 : 1;
    if (int c = compareKeys(a, b, column))
        return c;
    if (int c = nameOrder())
        return c;
    // When the collator calls "A.wav" and "a.wav" equal, the bytes decide: 'A' (0x41) comes before
    // 'a' (0x61).
    return compareValues(a.name, b.name);
}

} // namespace

int compareNames(const std::string& a, const std::string& b) {
    return NameCollator::forUser().compare(a, b);
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    // The exact comparison comes first and skips folding when the texts are identical.
    return a == b || folded(a) == folded(b);
}

int CompareEntries(const RecordingEntry& a, const RecordingEntry& b, int column) {
    return compareRows(a, b, column, [&] { return compareNames(a.name, b.name); });
}

std::vector<size_t> sortedOrder(const std::vector<RecordingEntry>& entries, int column, bool ascending) {
    // Each name's collation key is made once, not in every one of the sort's comparisons.
    const NameCollator& collator = NameCollator::forUser();
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const RecordingEntry& entry : entries)
        keys.push_back(collator.sortKey(entry.name));
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = compareRows(entries[a], entries[b], column, [&] { return keys[a].compare(keys[b]); });
        // Descending takes c > 0 on the same total order, so it is the exact reverse of ascending.
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

void sortEntries(std::vector<RecordingEntry>& entries, int column, bool ascending) {
    std::vector<RecordingEntry> sorted;
    sorted.reserve(entries.size());
    for (size_t i : sortedOrder(entries, column, ascending))
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

int rowToSelect(const std::vector<RecordingEntry>& entries, const std::string& remembered) {
    if (entries.empty())
        return -1;
    if (!remembered.empty()) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name.compare(0, remembered.size(), remembered) == 0)
                return static_cast<int>(i);
    }
    // An empty remembered name or no match selects the first row.
    return 0;
}

} // namespace korvel
