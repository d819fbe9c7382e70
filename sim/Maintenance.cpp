/*
 * Carries out the recorder's service requests on the shared RecorderState. Upload blocks are
 * collected into one image per kind, while formats and deletions act on the volume directory. Each
 * path either appends a log event or sets errorPending, busyRounds or busyUntil, so that later
 * status queries report busy or failure.
 */
#include "Maintenance.h"

#include "Catalogue.h"
#include "Diagnostics.h"
#include "Volume.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace korvel::sim {

namespace {

using namespace std::chrono_literals;

constexpr auto FAST_FORMAT_TIME = 1000ms; // busy while a fast format runs

// Resetting the upload and marking it failed makes every later block count as out of order until a
// new block 0 arrives. Clearing busyRounds keeps busy answers from being reported after the 0xFF.
void failUpload(RecorderState& state, Upload& upload, const std::string& why) {
    note("upload fails: " + why);
    upload = Upload{};
    upload.failed = true;
    state.errorPending = true;
    state.busyRounds = 0;
}

} // namespace

std::optional<Bytes> takeUploadBlock(RecorderState& state, const Request& r) {
    const bool firmware = r.opcode == op::FIRMWARE_BLOCK;
    Upload& upload = state.uploads[firmware ? 0 : 1];
    const uint16_t sequence = getU16(r.payload.data());
    const uint16_t count = getU16(r.payload.data() + 2);
    // This is set before any check, so even an end marker makes the next status query busy, unless
    // a failure clears it.
    state.busyRounds = 1; // the recorder writes the block away before it takes the next one

    // Both words at 0xFFFF form the end marker. The firmware image is kept only in the state; the
    // Manager image is kept and also returned.
    if (sequence == 0xFFFF && count == 0xFFFF) {
        if (upload.failed) {
            failUpload(state, upload, "end marker after a failed block");
            return std::nullopt;
        }
        std::optional<Bytes> manager;
        if (firmware) {
            state.lastFirmware = std::move(upload.image);
            state.log.add(event::FIRMWARE, state.clockNow());
        } else {
            state.lastManager = upload.image;
            manager = std::move(upload.image);
            state.log.add(event::MANAGER, state.clockNow());
        }
        upload = Upload{};
        return manager;
    }
    if (state.faults.failsBlock(sequence)) {
        failUpload(state, upload, "block " + std::to_string(sequence) + " fails on purpose");
        return std::nullopt;
    }
    // Block 0 always starts a fresh upload, including after a failure.
    if (sequence == 0)
        upload = Upload{true, false, 0, {}};
    // After blocks 0 and 1, nextSequence is 2, so a block 4 fails the upload.
    if (!upload.active || sequence != upload.nextSequence) {
        failUpload(state, upload,
                   "block " + std::to_string(sequence) + " out of order (expected " +
                       std::to_string(upload.nextSequence) + ")");
        return std::nullopt;
    }
    // Each block carries 1 to 256 bytes. A sequence of 0xFFFF without the matching count is
    // rejected here.
    if (sequence == 0xFFFF || count == 0 || count > 256) {
        failUpload(state, upload,
                   "block " + std::to_string(sequence) + " holds " + std::to_string(count) + " bytes");
        return std::nullopt;
    }
    upload.image.insert(upload.image.end(), r.payload.begin() + 4, r.payload.begin() + 4 + count);
    ++upload.nextSequence;
    return std::nullopt;
}

void writeManager(const fs::path& volume, const Bytes& image) {
    // The image always goes to the same file name in the volume and replaces any earlier one.
    std::ofstream file(volume / "KorvelManager", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!file)
        note("cannot write the Manager image into the volume");
}

bool formatVolume(RecorderState& state, const fs::path& volume, uint8_t kind) {
    if (kind > 1) {
        note("format kind " + std::to_string(kind) + " is unknown");
        state.errorPending = true;
        return false;
    }
    state.log.add(event::MEMORY_FORMAT, state.clockNow(), {kind});
    // A full format only logs here and returns true. A fast format empties the volume at once and
    // then reports busy for FAST_FORMAT_TIME.
    if (kind == 1)
        return true;
    emptyVolume(volume);
    state.busyUntil = SteadyClock::now() + FAST_FORMAT_TIME;
    return false;
}

void deleteFromVolume(RecorderState& state, const fs::path& volume, const Bytes& payload) {
    // Failed and successful deletes alike leave two busy status answers.
    state.busyRounds = 2;
    // The name ends at the first zero byte, or at the end of the payload if there is none.
    const Bytes raw(payload.begin(), std::find(payload.begin(), payload.end(), 0));
    const std::string relative = fromCp1252(raw);
    std::string why;
    const fs::path target = resolveInVolume(volume, relative, why);
    // A path the recorder cannot delete makes the next status answer a failure.
    if (target.empty()) {
        note("refused to delete \"" + relative + "\": " + why);
        state.errorPending = true;
        return;
    }
    if (!deleteEntry(target, why)) {
        note("cannot delete \"" + relative + "\": " + why);
        state.errorPending = true;
        return;
    }
    // The log keeps only the part after the last slash, so "AUDIO/REC0001.WAV" logs "REC0001.WAV".
    // With no slash, the whole name is kept.
    const auto slash = std::find(raw.rbegin(), raw.rend(), '/').base();
    state.log.addDeletion(state.clockNow(), Bytes(slash, raw.end()));
}

} // namespace korvel::sim
