// Reading a folder for the recordings list: the directory data of each visible entry.
#pragma once

#include "recordings/RecordingEntry.h"

#include <string>
#include <vector>

namespace korvel {

// One entry of a folder as the directory reports it.
struct FolderItem {
    std::string name;
    bool isFolder = false;  // a real folder (a link to one is not entered)
    bool isRegular = false; // a file whose bytes can be read (a link to one counts)
    bool hidden = false;    // a name starting with '.', or the FAT hidden or system attribute
};

// Every entry of a folder but "." and "..", hidden ones included, in directory order.
// Throws FileException (open) when the folder cannot be read.
std::vector<FolderItem> readFolder(const std::string& folder);

// The rows of a listed folder: every entry that is not hidden, in directory order, with its name,
// creation time, size and folder flag; the audio details are left for LoadRecordingInfo.
// Throws FileException (open) when the folder cannot be read.
std::vector<RecordingEntry> listFolder(const std::string& folder);

// folder + "/" + name, without doubling a separator that is already there.
std::string joinPath(const std::string& folder, const std::string& name);

} // namespace korvel
