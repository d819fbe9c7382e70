/*
 * Handles the VOX row: a threshold of zero means off and any other value on. The threshold and the
 * delay travel as two separate commands and two separate queries.
 */
#include "settings/VoxSetting.h"

#include "app/Bytes.h"
#include "app/LocalText.h"
#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/RecorderSettings.h"
#include "settings/SettingOpcodes.h"

namespace korvel {

// Off is greyed only while the threshold is already zero. applyCommand handles only Off; a
// non-zero threshold comes from the editor.
void VoxSetting::prepareMenu(MenuModel& menu) const {
    if (values_.threshold == 0)
        menu.grey(CMD_VOX_OFF, true);
}

void VoxSetting::applyCommand(int commandId) {
    if (commandId == CMD_VOX_OFF)
        values_.threshold = 0;
}

// Warns for a non-zero threshold when the source has two channels and the low four bits of its
// source code are zero. It only adds a message and blocks nothing itself.
void VoxSetting::validate(MessageSink& messages) {
    const SourceValues& source = settings().sources().values();
    if (values_.threshold != 0 && source.channels == 2 && (source.sourceCode & 0x0F) == 0)
        addMessage(
            messages, this,
            "VOX recording works only on the left channel. Recording with these settings will not occur.");
}

void VoxSetting::writeToDevice() {
    uint8_t threshold[2];
    // The threshold goes as 2 little-endian bytes, the delay as 4.
    putLe16(threshold, values_.threshold);
    device().Command(op::VOX_THRESHOLD_WRITE, threshold, sizeof threshold);
    uint8_t delay[4];
    putLe32(delay, values_.delay);
    device().Command(op::VOX_DELAY_WRITE, delay, sizeof delay);
}

void VoxSetting::readFromDevice() {
    uint8_t threshold[2];
    device().Query(op::VOX_THRESHOLD_READ, threshold, sizeof threshold);
    values_.threshold = getLe16(threshold);
    uint8_t delay[4];
    device().Query(op::VOX_DELAY_READ, delay, sizeof delay);
    values_.delay = getLe32(delay);
}

std::string VoxSetting::formatValue() const {
    if (values_.threshold == 0)
        return localText("Off");
    // Only the delay is shown, not the threshold itself.
    return localFormat("On, delay: %u sec.", static_cast<unsigned>(values_.delay));
}

int VoxSetting::runEditor(EditorHost& host) {
    VoxValues edited = values_;
    const int result = host.editVox(edited);
    // Only OK copies the edited values; any other result leaves them as they were.
    if (result == DIALOG_OK)
        values_ = edited;
    return result;
}

} // namespace korvel
