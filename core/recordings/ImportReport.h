// What an import did, as the window and the terminal show it at its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

inline constexpr char IMPORT_SUMMARY[] = "Imported: %u, skipped (imported before): %u, failed: %u";
inline constexpr char IMPORT_FAILURE_LINE[] = "Failed: %s: %s";

struct ImportFailure {
    std::string path;   // on the volume
    std::string reason; // the program's own text
};

struct ImportReport {
    std::vector<std::string> imported; // their names in the archive, in the order imported
    unsigned skipped = 0;              // imported before
    std::vector<ImportFailure> failed;
};

// The summary line, then one line per failure, in the user-interface language. escape is applied to
// the names from outside (a terminal shows control characters escaped).
std::vector<std::string> importReportLines(const ImportReport& report,
                                           std::string (*escape)(std::string_view) = nullptr);

} // namespace korvel
