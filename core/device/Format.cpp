#include "device/Format.h"

#include "app/Messages.h"

#include <thread>

namespace korvel {

namespace {
constexpr uint8_t OP_STATUS = 0x0A;
constexpr uint8_t STATUS_READY = 0;
constexpr uint8_t STATUS_FAILED = 0xFF;
} // namespace

void FastFormat::run(BusyWaitWatcher* watcher) {
    try {
        BusyNotice notice(watcher, std::chrono::milliseconds(device_.config().busyNoticeMs));
        const uint8_t kind = FORMAT_FAST;
        device_.Command(OP_FORMAT, &kind, 1);
        int silent = 0;
        for (int poll = 0; poll < maxPolls; ++poll) {
            std::this_thread::sleep_for(pollInterval);
            notice.checkCancelled();
            uint8_t status[2];
            try {
                device_.Query(OP_STATUS, status, sizeof status);
            } catch (const Device::DeviceReadError&) {
                if (++silent >= maxSilentPolls)
                    return;
                continue;
            }
            silent = 0;
            if (status[0] == STATUS_READY) {
                success_.store(true);
                return;
            }
            if (status[0] == STATUS_FAILED)
                return;
            notice.busyAnswer();
        }
    } catch (...) {
        // Any other failure ends the format without success; the flow reports it.
    }
}

void FullFormat(Device& device) {
    try {
        const uint8_t kind = FORMAT_FULL;
        device.Command(OP_FORMAT, &kind, 1);
    } catch (...) {
        // The recorder drops the link to format; whatever the request met is not reported.
    }
    device.Close();
}

bool FormatMemory(Device& device, MaintenanceHost& host, bool fast) {
    // The recorder went away while the user chose: nothing to format, and its volume must not be
    // announced again (the pages already show it gone).
    if (!device.isOpen()) {
        host.ask(MSG_OK, DEVICE_IO_ERROR);
        return false;
    }
    if (!fast) {
        if (host.ask(MSG_YES_NO_CANCEL | MSG_ICON_QUESTION, FULL_FORMAT_QUESTION) != ANSWER_YES)
            return false;
        FullFormat(device);
        host.postDeviceEvent(DEVICE_DISCONNECTED);
        return true;
    }
    LinkBusyScope busy;
    FastFormat format(device);
    host.runWaiting(FAST_FORMAT_TITLE, [&format](BusyWaitWatcher& watcher) { format.run(&watcher); });
    host.ask(MSG_OK, format.succeeded() ? FORMAT_COMPLETE : DEVICE_IO_ERROR);
    host.postDeviceEvent(STORAGE_LOST);
    host.postDeviceEvent(STORAGE_ATTACHED);
    return format.succeeded();
}

} // namespace korvel
