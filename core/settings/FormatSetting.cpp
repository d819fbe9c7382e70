/*
 * Keeps the recording format code, sent as 16 bits little-endian, and ties its choices to the rate
 * read from the rate setting: PCM-24 needs a rate below 32000 Hz and PCM-16 one below 44100 Hz.
 * The menu greys, validate flags and cycleValue skips the formats that the rate rules out.
 */
#include "settings/FormatSetting.h"

#include "app/LocalText.h"

#include "app/Bytes.h"
#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/RecorderSettings.h"
#include "settings/SettingOpcodes.h"

namespace korvel {

namespace {
// Indexed by format code 0..3.
constexpr int FORMAT_COMMANDS[] = {CMD_FORMAT_ALAW, CMD_FORMAT_MULAW, CMD_FORMAT_PCM16, CMD_FORMAT_PCM24};
} // namespace

const char* formatName(uint16_t format) {
    static const char* const names[] = {"A-Law", "Mu-Law", "PCM-16", "PCM-24"};
    // Codes above PCM-24 index nothing and get the fallback text.
    return format <= FORMAT_PCM24 ? names[format] : "Unknown format";
}

void FormatSetting::prepareMenu(MenuModel& menu) const {
    if (format_ <= FORMAT_PCM24)
        menu.check(FORMAT_COMMANDS[format_], true);
    const uint32_t rate = settings().rate().rate();
    if (rate >= 32000)
        menu.grey(CMD_FORMAT_PCM24, true);
    if (rate >= 44100)
        menu.grey(CMD_FORMAT_PCM16, true);
}

void FormatSetting::applyCommand(int commandId) {
    for (uint16_t f = 0; f <= FORMAT_PCM24; ++f)
        if (FORMAT_COMMANDS[f] == commandId)
            format_ = f;
}

void FormatSetting::validate(MessageSink& messages) {
    const uint32_t rate = settings().rate().rate();
    // A-Law and Mu-Law are accepted at every rate.
    if (format_ <= FORMAT_MULAW)
        return;
    if ((format_ == FORMAT_PCM16 && rate >= 44100) || (format_ == FORMAT_PCM24 && rate >= 32000))
        addMessage(messages, this, "Illegal recording format for selected sampling rate");
    else if (format_ > FORMAT_PCM24)
        addMessage(messages, this, "Unknown format");
}

void FormatSetting::writeToDevice() {
    uint8_t payload[2];
    putLe16(payload, format_);
    device().Command(op::FORMAT_WRITE, payload, sizeof payload);
}

void FormatSetting::readFromDevice() {
    uint8_t reply[2];
    device().Query(op::FORMAT_READ, reply, sizeof reply);
    format_ = getLe16(reply);
}

void FormatSetting::cycleValue() {
    const uint32_t rate = settings().rate().rate();
    switch (format_) {
    case FORMAT_ALAW:
        format_ = FORMAT_MULAW;
        break;
    case FORMAT_MULAW:
        // At 44100 Hz and up both PCM formats are ruled out, so Mu-Law wraps to A-Law; at 32000 Hz
        // PCM-16 is chosen, then PCM-24 is skipped back to A-Law.
        format_ = rate < 44100 ? FORMAT_PCM16 : FORMAT_ALAW;
        break;
    case FORMAT_PCM16:
        format_ = rate < 32000 ? FORMAT_PCM24 : FORMAT_ALAW;
        break;
    default:
        format_ = FORMAT_ALAW;
        break;
    }
}

std::string FormatSetting::formatValue() const {
    return localText(formatName(format_));
}

} // namespace korvel
