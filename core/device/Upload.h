// Writing a firmware image or the Manager program onto the recorder: the upload job and the two
// flows around it.
#pragma once

#include "app/Job.h"
#include "device/Device.h"
#include "device/MaintenanceHost.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace korvel {

inline constexpr uint8_t OP_FIRMWARE_BLOCK = 0x0C;
inline constexpr uint8_t OP_MANAGER_BLOCK = 0x51;

inline constexpr char FIRMWARE_UPDATED[] =
    "Firmware updated. Now the device will be rebooted to apply updates.";
inline constexpr char WRITE_MANAGER_QUESTION[] = "Do you want to write Manager to device?";
inline constexpr char MANAGER_WRITTEN[] = "Manager written successfully";
inline constexpr char FIRMWARE_FILE_FILTER[] = "Firmware files (*.bin)|*.bin|All files (*.*)|*.*|";

// The job body upload(opcode, image): every 256 bytes of the image as a numbered block, each answered
// by an empty reply and followed by status polls until the recorder is ready, then the end marker.
// After a Manager upload the job waits for the recorder's volume to come back. It cannot be cancelled.
class UploadJob : public Job {
public:
    // opcode: OP_FIRMWARE_BLOCK or OP_MANAGER_BLOCK.
    UploadJob(Device& device, uint8_t opcode, std::string imagePath);

    void Execute() override;
    const char* title() const override;
    CancelStyle cancelStyle() const override { return CancelStyle::None; }
    // bytes sent × 100 / total (0 for an empty image); none while the bar is a marquee.
    std::optional<int> progressPercent() const override;
    // The Manager dialog's bar turns to the moving marquee once every byte is sent: the recorder is
    // then busy presenting its volume again.
    bool waitingForRecorder() const;

    uint8_t opcode() const { return opcode_; }
    const std::string& imagePath() const { return imagePath_; }

    // Written by the worker, read by the dialog's timer.
    std::atomic<uint32_t> total{0};
    std::atomic<uint32_t> sent{0};

    // The wait for the volume after a Manager upload: this many looks, this far apart.
    int volumeLooks = 30;
    std::chrono::milliseconds volumeLookInterval{1000};

private:
    void waitForVolume();

    Device& device_;
    const uint8_t opcode_;
    const std::string imagePath_;
    std::atomic<bool> sizeKnown_{false};
};

// The text of the refusal of an image larger than PacketBlock::MAX_IMAGE_SIZE.
std::string imageTooLargeText(const std::string& path);

// The firmware flow after the file choice: the "Updating Firmware" job; when it completed, the link
// is closed, the pages are told the recorder is gone and the user that it reboots. True when the
// firmware was sent.
bool UpdateFirmware(Device& device, MaintenanceHost& host, const std::string& imagePath);

// The Manager flow: the question, then the "Write Manager" job with the program's own executable
// (none: nothing is sent), then the success message. The link stays open. True when it was written.
bool WriteManager(Device& device, MaintenanceHost& host, const std::optional<std::string>& executablePath);

// The full path of the running program's executable, if the system tells it.
std::optional<std::string> runningExecutablePath();

} // namespace korvel
