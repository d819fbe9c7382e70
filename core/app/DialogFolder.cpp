/*
 * Picks and checks folders for file dialogs through std::filesystem with error codes, so a missing
 * or unreadable path counts as absent instead of throwing.
 */
#include "app/DialogFolder.h"

#include <filesystem>

namespace korvel {

std::string initialDialogFolder(const std::string& rememberedPath, const std::string& currentFolder) {
    namespace fs = std::filesystem;
    if (rememberedPath.empty())
        return currentFolder;
    std::error_code ignored;
    const fs::path remembered(rememberedPath);
    if (fs::is_directory(remembered, ignored))
        return remembered.string();
    const fs::path parent = remembered.parent_path();
    if (!parent.empty() && fs::is_directory(parent, ignored))
        return parent.string();
    return currentFolder;
}

bool parentFolderExists(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "a.wav" has an empty parent, so the current folder "." is checked
    // instead.
    return !path.empty() && fs::is_directory(parent.empty() ? fs::path(".") : parent, ignored);
}

} // namespace korvel
