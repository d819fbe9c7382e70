/*
 * Keeps the loop length in seconds, sent as 32 bits little-endian, with 0 meaning off; the popup
 * greys its Off entry when the loop is already off. validate compares the length with the seconds
 * the current recording parameters allow. It checks against the recorder's free memory when the
 * recorder is open, and against the largest ring file.
 */
#include "settings/LoopSetting.h"

#include "app/Bytes.h"
#include "app/LocalText.h"
#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/RecordSeconds.h"
#include "settings/RecorderSettings.h"
#include "settings/SettingOpcodes.h"

namespace korvel {

void LoopSetting::prepareMenu(MenuModel& menu) const {
    if (length_ == 0)
        menu.grey(CMD_LOOP_OFF, true);
}

void LoopSetting::applyCommand(int commandId) {
    if (commandId == CMD_LOOP_OFF)
        length_ = 0;
}

void LoopSetting::validate(MessageSink& messages) {
    if (length_ == 0)
        return;
    if (device().isOpen()) {
        const uint32_t s = settings().RecordSeconds(device().memoryState().free);
        // An unknown duration skips the check rather than flagging it.
        if (s != UNKNOWN_SECONDS && s < length_)
            addMessage(messages, this, "insufficient free space");
    }
    const uint32_t m = settings().RecordSeconds(MAX_RING_FILE_BYTES);
    // The limit is shown as h:mm:ss, e.g. 5430 s as 1:30:30.
    if (m != UNKNOWN_SECONDS && m < length_)
        addMessage(messages, this,
                   "Under the current recording parameters ring duration can not exceed %u:%02u:%02u",
                   m / 3600, m % 3600 / 60, m % 60);
}

void LoopSetting::writeToDevice() {
    uint8_t payload[4];
    putLe32(payload, length_);
    device().Command(op::LOOP_WRITE, payload, sizeof payload);
}

void LoopSetting::readFromDevice() {
    uint8_t reply[4];
    device().Query(op::LOOP_READ, reply, sizeof reply);
    length_ = getLe32(reply);
}

std::string LoopSetting::formatValue() const {
    if (length_ == 0)
        return localText("Off");
    return localFormat("On (%u hours, %u minutes)", length_ / 3600, length_ % 3600 / 60);
}

int LoopSetting::runEditor(EditorHost& host) {
    // The host edits a copy; the length changes only on OK.
    LoopValues edited{length_};
    const int result = host.editLoop(edited);
    if (result == DIALOG_OK)
        length_ = edited.length;
    return result;
}

} // namespace korvel
