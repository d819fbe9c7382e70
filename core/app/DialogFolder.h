// Where a file dialog opens: in the folder the user chose last time, else in the folder of the file
// chosen last time, else in the process's current folder (a remembered folder may have gone).
#pragma once

#include <string>

namespace korvel {

std::string initialDialogFolder(const std::string& rememberedPath, const std::string& currentFolder);

} // namespace korvel
