/*
 * Turns a "Description|patterns|" filter string into dialog entries: fileDialogNameFilters walks
 * the description and pattern pairs, and dialogPatterns rewrites each pattern list. For example
 * "Audio|*.wav;*.*|" gives "Audio (*.wav *)".
 */
#include "app/FileFilter.h"

namespace korvel {

namespace {

std::string dialogPatterns(const std::string& patterns) {
    std::string out;
    size_t start = 0;
    // The <= lets the piece after the last ';' be read even when it is empty; empty pieces, as
    // from ";;" or a trailing ';', are skipped.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        std::string pattern = patterns.substr(start, end - start);
        if (pattern == "*.*")
            pattern = "*";
        if (!pattern.empty())
            out += (out.empty() ? "" : " ") + pattern;
        start = end + 1;
    }
    return out;
}

} // namespace

std::vector<std::string> fileDialogNameFilters(const std::string& filter) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        if (bar == std::string::npos)
            break;
        const size_t end = filter.find('|', bar + 1);
        const std::string description = filter.substr(start, bar - start);
        const std::string patterns = dialogPatterns(
            filter.substr(bar + 1, (end == std::string::npos ? filter.size() : end) - bar - 1));
        if (!description.empty() && !patterns.empty())
            entries.push_back(description + " (" + patterns + ")");
        // A trailing '|' after the last patterns leaves start at the end of the string, where the
        // next find stops the loop.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return entries;
}

} // namespace korvel
