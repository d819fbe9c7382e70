// The job "Deleting the file(s)": deletes the selected rows of the recordings list through the
// recorder, emptying folders first, deepest level first.
#pragma once

#include "app/Job.h"
#include "device/Device.h"
#include "recordings/RecordingsList.h"

#include <string>

namespace korvel {

class DeletionJob : public Job {
public:
    // listedFolder is the folder the list shows; volumeRoot the root of the recorder's volume that
    // holds it. Starts with the result 2.
    DeletionJob(Device& device, RecordingsList& list, std::string volumeRoot, std::string listedFolder);

    void Execute() override;
    const char* title() const override { return "Deleting the file(s)"; }
    CancelStyle cancelStyle() const override { return CancelStyle::Cooperative; }

private:
    // Every name the job is about to send, before the first request: a name the recorder would read
    // differently stops the job with nothing deleted.
    void checkNames() const;
    void checkTree(const std::string& path, bool isFolder) const;
    void emptyFolder(std::string& path);
    void deleteOnRecorder(const std::string& path);

    Device& device_;
    RecordingsList& list_;
    std::string volumeRoot_;
    std::string path_;
};

// Around a deletion: raises LinkBusyCount and gives the link 60000 ms time-outs, since the
// recorder answers slowly while it deletes; afterwards sets them back to 1000 ms and marks the
// volume for a remount before its next listing. Lives on the user-interface thread.
class DeletionLinkScope {
public:
    explicit DeletionLinkScope(Device& device);
    ~DeletionLinkScope();
    DeletionLinkScope(const DeletionLinkScope&) = delete;
    DeletionLinkScope& operator=(const DeletionLinkScope&) = delete;

private:
    LinkBusyScope busy_;
    Device& device_;
};

// The question before a deletion.
inline constexpr char DELETE_QUESTION[] = "Do you want to delete selected file(s)?";

// path relative to root with '/' separators, as the recorder names its files; throws Exception
// when path does not lie inside root.
std::string pathOnVolume(const std::string& root, const std::string& path);

} // namespace korvel
