// What an archive folder holds already: the index file ".korvel-import" in it, one line per imported
// recording, "volume<TAB>path on the volume<TAB>size<TAB>modified (ns)<TAB>name in the archive".
// Backslash, tab, line feed and carriage return in names are written as "\\", "\t", "\n", "\r".
// A line is appended, in one write, after each recording is in place, so that the index names
// exactly the recordings the archive received, however the import ended. Reading is bounded and
// forgiving: a line that does not read as an entry (a torn last line included) is passed over.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace korvel {

inline constexpr char IMPORT_INDEX_NAME[] = ".korvel-import";
inline constexpr uint64_t MAX_IMPORT_INDEX_SIZE = 64ull << 20;
inline constexpr char IMPORT_INDEX_TOO_LARGE[] = "The import index %s is too large";

// A recording as it stood on the volume: the same path with another size or time (a recorder that
// was formatted starts its names again) is another recording.
struct ImportKey {
    std::string volume;
    std::string path;
    uint64_t size = 0;
    uint64_t modified = 0; // ns since 1970
    auto operator<=>(const ImportKey&) const = default;
};

class ImportIndex {
public:
    // Reads the index in folder; none there is an empty index. Throws Exception
    // (IMPORT_INDEX_TOO_LARGE) or FileException (a folder or pipe in its place, a read failure).
    explicit ImportIndex(std::string folder);
    ~ImportIndex();
    ImportIndex(const ImportIndex&) = delete;
    ImportIndex& operator=(const ImportIndex&) = delete;

    // The name in the archive of an imported recording, or nullptr.
    const std::string* find(const ImportKey& key) const;
    size_t size() const { return entries_.size(); }
    // Appends the entry to the file. FileException (write) on failure.
    void add(const ImportKey& key, const std::string& archiveName);

private:
    std::string path_;
    std::map<ImportKey, std::string> entries_;
    int fd_ = -1;
    bool endsInTornLine_ = false;
};

// One field of a line, escaped, and back; false for a field no escaping yields.
std::string escapeIndexField(std::string_view text);
bool unescapeIndexField(std::string_view field, std::string& text);

} // namespace korvel
