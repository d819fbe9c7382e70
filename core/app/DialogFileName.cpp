#include "app/DialogFileName.h"

namespace korvel {

namespace {
// The longest folder entry, in bytes (NAME_MAX on Linux file systems).
constexpr size_t MAX_NAME_BYTES = 255;
} // namespace

bool isUsableFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > MAX_NAME_BYTES)
        return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string dialogPresetName(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return isUsableFileName(name) ? name : std::string();
}

} // namespace korvel
