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

} // namespace korvel
