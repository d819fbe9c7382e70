/*
 * Mirrors the channel count and a source code whose low four bits describe the left channel and
 * high four bits the right one. Popup commands set the channel count or put one source on both
 * halves, the editor works on a copy kept only on DIALOG_OK, and the link carries the count as two
 * little-endian bytes before the one-byte code.
 */
#include "settings/SourceSetting.h"

#include "app/Bytes.h"
#include "app/LocalText.h"
#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/SettingOpcodes.h"
#include "settings/SourceText.h"

namespace korvel {

void SourceSetting::prepareMenu(MenuModel& menu) const {
    if (values_.channels == 1)
        menu.check(CMD_MONO, true);
    else if (values_.channels == 2)
        menu.check(CMD_STEREO, true);
}

void SourceSetting::applyCommand(int commandId) {
    switch (commandId) {
    case CMD_MONO:
        values_.channels = 1;
        break;
    case CMD_STEREO:
        values_.channels = 2;
        break;
    case CMD_NO_SOURCE:
        values_.sourceCode = 0x00;
        break;
    case CMD_INTERNAL_MICROPHONE:
        // Both halves get the same source: 0x22 is the internal microphone on left and right.
        values_.sourceCode = 0x22;
        break;
    case CMD_EXTERNAL_MICROPHONE:
        values_.sourceCode = 0x11;
        break;
    case CMD_LINE_INPUT:
        values_.sourceCode = 0x44;
        break;
    default:
        break;
    }
}

void SourceSetting::validate(MessageSink& messages) {
    // Mono counts only the left half, so code 0x20 with one channel has no source; both messages
    // can fire for one item.
    if (values_.sourceCode == 0 || (values_.channels == 1 && (values_.sourceCode & 0x0F) == 0))
        addMessage(messages, this, "No one signal source");
    if (values_.channels != 1 && values_.channels != 2)
        addMessage(messages, this, "Invalid channels number");
}

void SourceSetting::writeToDevice() {
    uint8_t channels[2];
    putLe16(channels, values_.channels);
    device().Command(op::CHANNELS_WRITE, channels, sizeof channels);
    // A mono recorder is sent no right-channel source; the item keeps it for a later switch to stereo.
    const uint8_t code = values_.channels == 1 ? values_.sourceCode & 0x0F : values_.sourceCode;
    device().Command(op::SOURCE_WRITE, &code, 1);
}

void SourceSetting::readFromDevice() {
    uint8_t channels[2];
    device().Query(op::CHANNELS_READ, channels, sizeof channels);
    values_.channels = getLe16(channels);
    uint8_t code = 0;
    device().Query(op::SOURCE_READ, &code, 1);
    values_.sourceCode = code;
}

std::string SourceSetting::formatValue() const {
    const char* prefix = values_.channels == 1   ? "Mono. "
                         : values_.channels == 2 ? "Stereo. "
                                                 : "Invalid channels number. ";
    return localText(prefix) + SourceText(values_.sourceCode, values_.channels);
}

int SourceSetting::runEditor(EditorHost& host) {
    SourceValues edited = values_;
    // Editing a copy leaves the value untouched when the dialog is cancelled.
    const int result = host.editSources(edited);
    if (result == DIALOG_OK)
        values_ = edited;
    return result;
}

} // namespace korvel
