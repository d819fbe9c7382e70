// A file written under a temporary name beside its final one and put in place only once it is
// complete, so a failed, cancelled or interrupted run leaves neither a partial file nor a damaged
// older one. The temporary, ".NAME.<process>-<unique>.part", is registered so that a signal that
// ends the program removes it; what a run killed outright left behind is removed the next time the
// same file is written.
#pragma once

#include "app/TemporaryFiles.h"

#include <cstddef>
#include <memory>
#include <string>
#include <sys/types.h>

namespace korvel {

class PendingFile {
public:
    // Removes the leftovers for finalPath, then creates the temporary with the given permissions
    // (less the umask). Errors name finalPath (FileException, open); a folder, pipe, device or
    // socket at finalPath is refused, never replaced.
    explicit PendingFile(std::string finalPath, mode_t mode = 0666);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Appends all bytes; FileException (write) on finalPath.
    void write(const void* data, size_t size);
    // Makes the bytes written so far survive a power loss; FileException (write) on finalPath.
    void sync();
    // Closes the file and moves it to its final name, replacing what was there (a link is replaced,
    // not followed). FileException (write) on finalPath.
    void commit();
    // Closes the file and gives it its final name only if nothing has that name yet: false (and the
    // temporary removed) when something has. FileException (write) on other failures.
    bool commitUnlessExists();
    // The same under another name in the same folder, path; when something has that name already,
    // false with the temporary kept, so that another name can be tried. FileException (write) on
    // other failures, naming path.
    bool commitUnlessExists(const std::string& path);

    // The open file, for copies done by the system; -1 once committed.
    int fd() const { return fd_; }
    const std::string& finalPath() const { return finalPath_; }
    const std::string& temporaryPath() const { return temporaryPath_; }

    // Removes the temporaries that killed runs of the program left for finalPath: files of this
    // user named exactly as a temporary for finalPath whose process no longer exists.
    static void removeLeftovers(const std::string& finalPath);

private:
    void closeFile();
    void forgetTemporary();

    std::string finalPath_;
    std::string temporaryPath_;
    std::unique_ptr<TemporaryRegistration> registration_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes a whole file through a PendingFile: the file at path is replaced only once all bytes are
// written. FileException on failure, naming path.
void writeWholeFile(const std::string& path, const void* data, size_t size);

// Removes the file at path if there is one (a link itself, not what it points to). FileException
// (write) when it is there and cannot be removed.
void removeExistingFile(const std::string& path);

} // namespace korvel
