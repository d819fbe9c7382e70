/*
 * Chooses the rows and paths for the recordings page's Sign and Unroll commands, from the list's
 * selection and from stat and lstat.
 */
#include "recordings/CommandPaths.h"

#include "recordings/FolderListing.h"
#include "recordings/UnrollJob.h"

#include <sys/stat.h>

namespace korvel {

namespace {
bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

std::vector<int> unrollableRows(const RecordingsList& list) {
    std::vector<int> rows;
    // The loop walks the selected rows in order: nextSelected(from) gives the next selected row at
    // or after from, and a negative value ends the walk.
    for (int row = list.nextSelected(0); row >= 0; row = list.nextSelected(row + 1))
        if (list.entry(row).isUnrollable())
            rows.push_back(row);
    return rows;
}

std::string folderOfChosenPath(const std::string& chosenPath) {
    // A path with no slash gives an empty folder; "/a.wav" gives "/" and "/x/a.wav" gives "/x".
    const size_t slash = chosenPath.rfind('/');
    if (slash == std::string::npos)
        return {};
    // The root keeps its slash.
    return chosenPath.substr(0, slash == 0 ? 1 : slash);
}

std::string nextUnrollDestination(const std::string& previousDestination, const std::string& rowName) {
    return joinPath(folderOfChosenPath(previousDestination), unrolledName(rowName));
}

std::string signDialogFolder(const std::string& rememberedFolder) {
    // An empty remembered folder is rejected before stat; so is one that no longer exists or is no
    // longer a directory.
    return !rememberedFolder.empty() && isFolder(rememberedFolder) ? rememberedFolder : std::string();
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

} // namespace korvel
