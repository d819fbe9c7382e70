// Owns one open file; failures raise FileException with the name it was opened under.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace korvel {

// The reason a FileException gives for a path that is there but holds no bytes to read.
inline constexpr char NOT_A_REGULAR_FILE[] = "Not a regular file";

// True when path names a regular file (after following links).
bool isRegularFile(const std::string& path);

// Refuses (FileException, open) a file that is there but is not a regular one: a folder keeps its
// own system error, a pipe, a device or a socket gets NOT_A_REGULAR_FILE.
void refuseIrregularFile(const std::string& path, mode_t mode);

class FileHandle {
public:
    enum class Access { Read, Write, ReadWrite };
    enum class Disposition { OpenExisting, CreateAlways, CreateNew };

    FileHandle() = default;
    FileHandle(const std::string& path, Access access, Disposition disposition) {
        open(path, access, disposition);
    }
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Closes what is open, then opens path; throws FileException (open) on failure. An existing
    // file is opened only when it is a regular file: a folder, a pipe, a device or a socket is
    // refused at once, without waiting for a writer and without the side effects of opening a device.
    void open(const std::string& path, Access access, Disposition disposition);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Reads up to size bytes (fewer only at the end of the file); throws FileException (read).
    size_t read(void* buffer, size_t size);
    // Writes all size bytes; throws FileException (write).
    void write(const void* buffer, size_t size);
    uint64_t size() const;
    void seek(uint64_t offset);

    [[noreturn]] void failRead() const;
    [[noreturn]] void failWrite() const;

private:
    int fd_ = -1;
    std::string path_;
};

} // namespace korvel
