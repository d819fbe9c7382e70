// Where the recordings page's Sign and Unroll commands put their files: the folder the signatures
// go into, the WAV file each selected ring file is unrolled to, and where their file dialogs open.
#pragma once

#include "recordings/RecordingsList.h"

#include <string>
#include <vector>

namespace korvel {

// Asked before a ring file is unrolled over an existing file (format: the destination path).
inline constexpr char UNROLL_OVERWRITE_QUESTION[] = "File %s already exists. Overwrite?";

// The selected rows that can be unrolled, in row order.
std::vector<int> unrollableRows(const RecordingsList& list);

// The destination of every ring file after the first: beside the previous destination, named after
// the row with ".wav" for its extension.
std::string nextUnrollDestination(const std::string& previousDestination, const std::string& rowName);

// The folder part of a path chosen in a file dialog: where the signatures are written.
std::string folderOfChosenPath(const std::string& chosenPath);

// Where the signatures' file dialog opens: the remembered folder when it still is one, else nothing
// (the dialog's own choice).
std::string signDialogFolder(const std::string& rememberedFolder);

// True when something (a file, a folder, a dangling link) is at path.
bool pathExists(const std::string& path);

} // namespace korvel
