#include "recordings/RecordingSort.h"

#include "recordings/RecordingColumns.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace korvel {

namespace {

// UTF-8 to lower-case wide characters; a byte that starts no valid sequence stands for itself.
std::wstring foldedWide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80         ? 1
                        : (lead >> 5) == 6  ? 2
                        : (lead >> 4) == 14 ? 3
                        : (lead >> 3) == 30 ? 4
                                            : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            c = lead;
            length = 1;
        }
        out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        i += length;
    }
    return out;
}

template <typename T> int compareValues(T a, T b) {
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
        return 0;
    }
}

} // namespace

int compareNames(const std::string& a, const std::string& b) {
    const int c = std::wcscoll(foldedWide(a).c_str(), foldedWide(b).c_str());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return foldedWide(a) == foldedWide(b);
}

int CompareEntries(const RecordingEntry& a, const RecordingEntry& b, int column) {
    if (a.isFolder() != b.isFolder())
        return a.isFolder() ? -1 : 1;
    if (int c = compareKeys(a, b, column))
        return c;
    if (int c = compareNames(a.name, b.name))
        return c;
    // Names equal but for case: their bytes decide, so that descending is the exact reverse.
    return compareValues(a.name, b.name);
}

void sortEntries(std::vector<RecordingEntry>& entries, int column, bool ascending) {
    std::sort(entries.begin(), entries.end(), [column, ascending](const auto& a, const auto& b) {
        const int c = CompareEntries(a, b, column);
        return ascending ? c < 0 : c > 0;
    });
}

int rowToSelect(const std::vector<RecordingEntry>& entries, const std::string& remembered) {
    if (entries.empty())
        return -1;
    if (!remembered.empty()) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name.compare(0, remembered.size(), remembered) == 0)
                return static_cast<int>(i);
    }
    return 0;
}

} // namespace korvel
