#include "recordings/ImportReport.h"

#include "app/LocalText.h"

namespace korvel {

// Builds the summary from the counts and one line per failure. The reason goes through localText
// first and is escaped afterwards, so the escaping also covers what the translation produced.
std::vector<std::string> importReportLines(const ImportReport& report,
                                           std::string (*escape)(std::string_view)) {
    std::vector<std::string> lines;
    lines.push_back(localFormat(IMPORT_SUMMARY, static_cast<unsigned>(report.imported.size()), report.skipped,
                                static_cast<unsigned>(report.failed.size())));
    for (const ImportFailure& failure : report.failed) {
        const std::string path = escape ? escape(failure.path) : failure.path;
        const std::string reason = localText(failure.reason);
        lines.push_back(
            localFormat(IMPORT_FAILURE_LINE, path.c_str(), (escape ? escape(reason) : reason).c_str()));
    }
    return lines;
}

} // namespace korvel
