// Where a file dialog opens: in the folder the user chose last time, else in the folder of the file
// chosen last time, else in the process's current folder (a remembered folder may have gone).
#pragma once

#include <string>

namespace korvel {

std::string initialDialogFolder(const std::string& rememberedPath, const std::string& currentFolder);

// True when the folder a chosen file name would go into exists (a save dialog's name must not ask
// for a folder that is not there).
bool parentFolderExists(const std::string& path);

} // namespace korvel
