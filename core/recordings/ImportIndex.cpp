/*
 * Loads the import index into a map when constructed and appends entries through a descriptor
 * opened at the first add. The constructor refuses a non-regular file or one over
 * MAX_IMPORT_INDEX_SIZE, splits the text at line feeds and parses each complete line with
 * parseLine; a later line with the same key replaces an earlier one. add writes one escaped line
 * per call and records the entry in the map only after the whole line was written.
 */
#include "recordings/ImportIndex.h"

#include "app/Errors.h"
#include "app/FileHandle.h"
#include "recordings/FolderListing.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvel {

namespace {

constexpr size_t FIELD_COUNT = 5;

// from_chars rejects a sign, a leading space and overflow; the end check rejects trailing
// characters, as in "12x".
bool parseNumber(std::string_view text, uint64_t& value) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The entry of one line, if it is one.
bool parseLine(std::string_view line, ImportKey& key, std::string& archiveName) {
    std::string_view fields[FIELD_COUNT];
    size_t count = 0;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        // Checked before storing, so a fifth tab, and with it a sixth field, rejects the line.
        if (count == FIELD_COUNT)
            return false;
        fields[count++] =
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    // The volume may be empty; the path and the archive name may not.
    return count == FIELD_COUNT && unescapeIndexField(fields[0], key.volume) &&
           unescapeIndexField(fields[1], key.path) && parseNumber(fields[2], key.size) &&
           parseNumber(fields[3], key.modified) && unescapeIndexField(fields[4], archiveName) &&
           !key.path.empty() && !archiveName.empty();
}

} // namespace

std::string escapeIndexField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool unescapeIndexField(std::string_view field, std::string& text) {
    text.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += field[i];
            continue;
        }
        // A lone backslash at the end is an incomplete escape.
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case '\\':
            text += '\\';
            break;
        case 't':
            text += '\t';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        // Any other escape, such as "\x", makes the field invalid and the line is passed over.
        default:
            return false;
        }
    }
    return true;
}

ImportIndex::ImportIndex(std::string folder) : path_(joinPath(folder, IMPORT_INDEX_NAME)) {
    struct stat st {};
    // lstat does not follow a symbolic link, so one in the index's place fails the regular-file
    // check.
    if (lstat(path_.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throw FileException(FileException::Open, path_);
    }
    if (!S_ISREG(st.st_mode))
        refuseIrregularFile(path_, st.st_mode);
    FileHandle file(path_, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    if (file.size() > MAX_IMPORT_INDEX_SIZE)
        throw formatException(IMPORT_INDEX_TOO_LARGE, path_.c_str());
    // Read to the end, never past the limit, even when the file grows meanwhile.
    std::string text;
    std::vector<char> block(1 << 16);
    while (const size_t n = file.read(block.data(), block.size())) {
        // Checked again while reading, since the size checked above can grow meanwhile.
        if (text.size() + n > MAX_IMPORT_INDEX_SIZE)
            throw formatException(IMPORT_INDEX_TOO_LARGE, path_.c_str());
        text.append(block.data(), n);
    }
    // Remembered so the next add starts a fresh line rather than joining the torn one.
    endsInTornLine_ = !text.empty() && text.back() != '\n';
    const std::string_view all(text);
    for (size_t start = 0; start < all.size();) {
        const size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            break; // a torn last line
        ImportKey key;
        std::string archiveName;
        if (parseLine(all.substr(start, end - start), key, archiveName))
            entries_.insert_or_assign(std::move(key), std::move(archiveName));
        start = end + 1;
    }
}

ImportIndex::~ImportIndex() {
    if (fd_ >= 0)
        ::close(fd_);
}

const std::string* ImportIndex::find(const ImportKey& key) const {
    const auto entry = entries_.find(key);
    return entry == entries_.end() ? nullptr : &entry->second;
}

void ImportIndex::add(const ImportKey& key, const std::string& archiveName) {
    if (fd_ < 0) {
        // Non-blocking: a pipe put in its place meanwhile is refused, not waited on.
        fd_ =
            ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd_ < 0)
            throw FileException(FileException::Open, path_);
    }
    std::string line = endsInTornLine_ ? "\n" : "";
    line += escapeIndexField(key.volume) + '\t' + escapeIndexField(key.path) + '\t' +
            std::to_string(key.size) + '\t' + std::to_string(key.modified) + '\t' +
            escapeIndexField(archiveName) + '\n';
    const ssize_t written = ::write(fd_, line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size())) {
        // A short write leaves errno unset, so ENOSPC gives the exception a reason.
        if (written >= 0)
            errno = ENOSPC;
        // Bytes that did reach the file leave a partial line, so the next add must begin with a
        // line feed; a write of -1 keeps the earlier state.
        endsInTornLine_ = endsInTornLine_ || written > 0;
        throw FileException(FileException::Write, path_);
    }
    endsInTornLine_ = false;
    // Only after the full line is written, so find never reports an entry the file lacks.
    entries_.insert_or_assign(key, archiveName);
}

} // namespace korvel
