// A file written under a temporary name beside its final one and put in place only once it is
// complete, so a failed or cancelled job leaves neither a partial file nor a damaged older one.
#pragma once

#include <cstddef>
#include <string>

namespace korvel {

class PendingFile {
public:
    // Creates the temporary file; errors name finalPath (FileException, open).
    explicit PendingFile(std::string finalPath);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Appends all bytes; FileException (write) on finalPath.
    void write(const void* data, size_t size);
    // Closes the file and moves it to its final name, replacing a file there.
    void commit();

    // The open file, for copies done by the system; -1 once committed.
    int fd() const { return fd_; }
    const std::string& finalPath() const { return finalPath_; }

private:
    void closeFile();

    std::string finalPath_;
    std::string temporaryPath_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace korvel
