/*
 * Sends a file to the recorder as 260-byte blocks on a job worker, and wraps that job in the
 * firmware and Manager flows. Execute measures the image, publishes total and sent through atomics
 * that the dialog's progress reads, sends each numbered block and waits for the recorder to be
 * ready, then ends with the 0xFFFF marker. For the Manager opcode it then looks for the recorder's
 * drive, while the progress shows a marquee. Both flows hold LinkBusyScope for the job's length
 * and report through MaintenanceHost.
 */
#include "device/Upload.h"

#include "app/Errors.h"
#include "app/FileHandle.h"
#include "app/Format.h"
#include "device/PacketBlock.h"

#include <filesystem>
#include <thread>

namespace korvel {

UploadJob::UploadJob(Device& device, uint8_t opcode, std::string imagePath)
    : Job(JOB_NOT_COMPLETE), device_(device), opcode_(opcode), imagePath_(std::move(imagePath)) {}

const char* UploadJob::title() const {
    return opcode_ == OP_MANAGER_BLOCK ? "Write Manager" : "Updating Firmware";
}

std::optional<int> UploadJob::progressPercent() const {
    if (waitingForRecorder())
        return std::nullopt;
    const uint32_t all = total.load();
    // Integer division: 512 of 1000 bytes sent gives 51.
    return all == 0 ? 0 : static_cast<int>(uint64_t{sent.load()} * 100 / all);
}

bool UploadJob::waitingForRecorder() const {
    // sizeKnown_ keeps an image that is not yet measured (total 0, sent 0) from counting as all
    // sent.
    return opcode_ == OP_MANAGER_BLOCK && sizeKnown_.load() && sent.load() >= total.load();
}

std::string imageTooLargeText(const std::string& path) {
    return format("The image %s is too large: the recorder takes at most %llu bytes", path.c_str(),
                  static_cast<unsigned long long>(PacketBlock::MAX_IMAGE_SIZE));
}

void UploadJob::Execute() {
    FileHandle image(imagePath_, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    // The end marker's sequence number must never go out as an ordinary one: an image with more
    // blocks than numbers is refused before anything is sent.
    const uint64_t size = image.size();
    if (size > PacketBlock::MAX_IMAGE_SIZE)
        throw Exception(imageTooLargeText(imagePath_));
    total.store(static_cast<uint32_t>(size));
    sizeKnown_.store(true);

    // Each block goes as a header announcing 260 bytes, then the block itself, then an empty reply
    // under the same opcode, then status polls until the recorder is ready.
    auto sendBlock = [&](const PacketBlock& block) {
        device_.SendHeader(opcode_, PacketBlock::SIZE);
        device_.WritePayload(block.bytes(), PacketBlock::SIZE);
        device_.ReadReplyHeader(opcode_, 0);
        device_.WaitReady(this);
    };

    PacketBlock block;
    uint32_t sequence = 0;
    // The count tells the recorder how many data bytes are valid. A 600-byte image, for example,
    // goes as counts 256, 256 and 88, followed by the end marker.
    for (size_t n = image.read(block.data(), PacketBlock::DATA_SIZE); n > 0;
         n = image.read(block.data(), PacketBlock::DATA_SIZE)) {
        if (sequence >= PacketBlock::MAX_BLOCKS) // the file grew while it was sent
            throw Exception(imageTooLargeText(imagePath_));
        sent.store(sent.load() + static_cast<uint32_t>(n));
        block.setSequence(static_cast<uint16_t>(sequence));
        block.setCount(static_cast<uint16_t>(n));
        sendBlock(block);
        ++sequence;
    }
    block.makeEndMarker();
    sendBlock(block);
    // The result is set before the volume wait, so the upload counts as complete even if the
    // volume never comes back.
    setResult(JOB_COMPLETE);

    if (opcode_ == OP_MANAGER_BLOCK)
        waitForVolume();
}

void UploadJob::waitForVolume() {
    // With the defaults this is up to 30 looks one second apart, about 30 s, returning as soon as
    // the drive is found.
    for (int look = 0; look < volumeLooks; ++look) {
        if (device_.FindDrive())
            return;
        std::this_thread::sleep_for(volumeLookInterval);
    }
}

bool UpdateFirmware(Device& device, MaintenanceHost& host, const std::string& imagePath) {
    LinkBusyScope busy;
    UploadJob job(device, OP_FIRMWARE_BLOCK, imagePath);
    if (host.runJob(job) != JOB_COMPLETE)
        return false;
    device.Close();
    host.postDeviceEvent(DEVICE_DISCONNECTED);
    host.ask(MSG_OK, FIRMWARE_UPDATED);
    return true;
}

bool WriteManager(Device& device, MaintenanceHost& host, const std::optional<std::string>& executablePath) {
    // Any answer other than Yes, Cancel included, stops before the path is checked or anything is
    // sent.
    if (host.ask(MSG_YES_NO_CANCEL | MSG_ICON_QUESTION, WRITE_MANAGER_QUESTION) != ANSWER_YES)
        return false;
    if (!executablePath)
        return false;
    LinkBusyScope busy;
    UploadJob job(device, OP_MANAGER_BLOCK, *executablePath);
    if (host.runJob(job) != JOB_COMPLETE)
        return false;
    host.ask(MSG_OK, MANAGER_WRITTEN);
    return true;
}

std::optional<std::string> runningExecutablePath() {
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running executable; a read error gives nothing, and
    // WriteManager then sends nothing.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || path.empty())
        return std::nullopt;
    return path.string();
}

} // namespace korvel
