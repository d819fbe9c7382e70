/*
 * Gathers candidate volumes in two passes. The first takes the folders under each named media
 * root, labelled by folder name and marked removable. The second takes every mount in
 * /proc/self/mountinfo whose source is a /dev node. Mount labels come from a map built once from
 * the /dev/disk/by-label links, keyed by the device name each link points to, and removability
 * comes from the device's sysfs node. Octal escapes in mountinfo fields and \xHH escapes in label
 * link names are undone before use.
 */
#include "platform/VolumeFinder.h"

#include "app/HexDigit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace korvel {
namespace {

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

// Device name (sdb1) -> label, from the by-label links.
std::map<std::string, std::string> labelsByDevice(const SystemRoots& roots) {
    // Keyed by the file name of the link target, so a link to ../../sdb1 gives the key sdb1, the
    // same form as the mount source's file name.
    std::map<std::string, std::string> labels;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(roots.dev) / "disk/by-label", ec)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(entry.path(), linkError);
        if (!linkError)
            labels[target.filename().string()] = unescapeLabel(entry.path().filename().string());
    }
    return labels;
}

bool readFlag(const fs::path& file) {
    std::ifstream in(file);
    int value = 0;
    // A missing file or one that does not start with a number reads as false.
    return in >> value && value != 0;
}

// A block device counts as removable when it or its parent disk says so, or when it sits on USB.
bool isRemovableBlockDevice(const SystemRoots& roots, const std::string& device) {
    std::error_code ec;
    // canonical resolves the class/block link to the device's real sysfs path, which shows the bus
    // it sits on; a device with no such node counts as not removable.
    const fs::path node = fs::canonical(fs::path(roots.sys) / "class/block" / device, ec);
    if (ec)
        return false;
    if (node.string().find("/usb") != std::string::npos)
        return true;
    // For a partition (its node has a partition file) the removable flag is read from the parent
    // disk's node, one level up.
    return readFlag(node / "removable") ||
           (fs::exists(node / "partition", ec) && readFlag(node.parent_path() / "removable"));
}

} // namespace

std::string unescapeMountField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // i + 3 < size requires all three digits to be present: "a\040b" gives "a b" (4 * 8 = 32),
        // while a backslash with fewer than three octal digits after it is copied as is.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string unescapeLabel(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hexDigitValue(name[i + 2]) >= 0 &&
            hexDigitValue(name[i + 3]) >= 0) {
            // "\x20" gives 2 * 16 + 0 = 32, a space; the >= 0 checks leave any sequence without
            // two hex digits unchanged.
            out += static_cast<char>(hexDigitValue(name[i + 2]) * 16 + hexDigitValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::vector<Volume> mediaRootVolumes(const std::string& mediaRoot) {
    std::vector<Volume> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(mediaRoot, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        // Hidden entries, non-directories and entries whose type cannot be read are skipped.
        if (name.empty() || name[0] == '.' || !entry.is_directory(typeError))
            continue;
        // Media root folders are always reported removable.
        found.push_back({name, entry.path().string(), true});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.root < b.root; });
    return found;
}

std::vector<Volume> listVolumes(const SystemRoots& roots, const std::vector<std::string>& mediaRoots) {
    std::vector<Volume> volumes;
    for (const auto& mediaRoot : mediaRoots) {
        const auto folders = mediaRootVolumes(mediaRoot);
        volumes.insert(volumes.end(), folders.begin(), folders.end());
    }

    const auto labels = labelsByDevice(roots);
    // If mountinfo cannot be opened, the loop reads nothing and only the media-root folders are
    // returned.
    std::ifstream mountinfo(fs::path(roots.proc) / "self/mountinfo");
    std::string line;
    while (std::getline(mountinfo, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        std::string part;
        while (fields >> part)
            parts.push_back(part);
        const auto separator = std::find(parts.begin(), parts.end(), "-");
        // Optional fields stand before the lone "-". The mount point is field 4, and the source is
        // the second field after the separator. Lines that are too short or have no separator are
        // skipped.
        if (parts.size() < 5 || separator == parts.end() || parts.end() - separator < 3)
            continue;
        const std::string source = unescapeMountField(*(separator + 2));
        // Only sources under /dev/ name a block device; sources such as proc or tmpfs are skipped.
        if (source.rfind("/dev/", 0) != 0)
            continue;
        const std::string device = fs::path(source).filename().string();
        const auto label = labels.find(device);
        // A device mounted at several points yields one volume per mount point, each with the same
        // label.
        volumes.push_back({label == labels.end() ? std::string() : label->second,
                           unescapeMountField(parts[4]), isRemovableBlockDevice(roots, device)});
    }
    return volumes;
}

} // namespace korvel
