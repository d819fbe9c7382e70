/*
 * Helpers for the volume folder: PC text converted from windows-1252 to UTF-8, PC-sent relative
 * paths checked and resolved inside the root, deletion of one entry, a total of file sizes, and
 * emptying. They share no state; deleteEntry expects a target already resolved by resolveInVolume.
 */
#include "Volume.h"

#include <vector>

namespace fs = std::filesystem;

namespace korvel::sim {

namespace {

// Encodes one code point in one to three bytes, which covers every value fromCp1252 passes. Byte
// 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// 0x80-0x9F of windows-1252; 0 marks the unassigned bytes.
constexpr char16_t CP1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

// Bytes below 0x80 and from 0xA0 up keep their value as the code point; 0x80-0x9F go through the
// table, and a zero entry gives U+FFFD.
std::string fromCp1252(const Bytes& text) {
    std::string out;
    for (uint8_t b : text) {
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0)
            c = CP1252_HIGH[b - 0x80] ? CP1252_HIGH[b - 0x80] : 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

// Splits on '/', skipping empty and "." parts and rejecting ".." or any part with a backslash:
// "records//./a.wav" gives root/records/a.wav, "records/../x" is refused. Then the parent is
// resolved through existing symlinks and must still lie at or below the resolved root.
fs::path resolveInVolume(const fs::path& root, const std::string& relative, std::string& reason) {
    if (relative.empty()) {
        reason = "empty path";
        return {};
    }
    if (relative.front() == '/' || relative.front() == '\\') {
        reason = "absolute path";
        return {};
    }
    fs::path result = root;
    size_t start = 0;
    bool any = false;
    // The bound includes size() so the part after the last '/' is taken; a trailing '/' yields an
    // empty part that is skipped.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == ".." || part.find('\\') != std::string::npos) {
            reason = "path leaves the volume";
            return {};
        }
        result /= part;
        any = true;
    }
    if (!any) {
        reason = "path names the volume root";
        return {};
    }
    // A symlink on the way must not lead out of the volume either.
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    const fs::path realParent = fs::weakly_canonical(result.parent_path(), ec);
    if (ec) {
        reason = "path cannot be resolved";
        return {};
    }
    const auto rel = realParent.lexically_relative(realRoot);
    // lexically_relative is empty when the two paths cannot be related at all, and begins with
    // ".." when the parent lies outside the root.
    if (rel.empty() || *rel.begin() == "..") {
        reason = "path leaves the volume";
        return {};
    }
    return result;
}

// symlink_status makes a symlink count, and be removed, as itself rather than its target; a folder
// is removed only when empty.
bool deleteEntry(const fs::path& target, std::string& reason) {
    std::error_code ec;
    const auto status = fs::symlink_status(target, ec);
    if (ec || !fs::exists(status)) {
        reason = "no such file or folder";
        return false;
    }
    if (fs::is_directory(status) && !fs::is_empty(target, ec)) {
        reason = "folder is not empty";
        return false;
    }
    if (!fs::remove(target, ec) || ec) {
        reason = ec ? ec.message() : "not removed";
        return false;
    }
    return true;
}

// An iteration error ends the walk with the sum so far, and a file whose size cannot be read adds
// nothing.
uint64_t usedBytes(const fs::path& root) {
    uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code sizeEc;
        if (it->is_regular_file(sizeEc)) {
            const auto size = it->file_size(sizeEc);
            if (!sizeEc)
                total += size;
        }
    }
    return total;
}

// Entries are collected before removal so the iterator is not disturbed; errors are ignored, and
// "records" is created again at the end.
void emptyVolume(const fs::path& root) {
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    for (const auto& entry : entries)
        fs::remove_all(entry, ec);
    fs::create_directories(root / "records", ec);
}

} // namespace korvel::sim
