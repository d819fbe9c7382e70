/*
 * Holds the sample rate, offers it through a popup of six fixed rates, and keeps it consistent
 * with the format item: menu greying, validation and cycling apply the same limits, 44100 Hz only
 * below format 2 and 32000 Hz only below format 3. The rate travels as four little-endian bytes.
 */
#include "settings/SampleRateSetting.h"

#include "app/Bytes.h"
#include "app/LocalText.h"
#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/RecorderSettings.h"
#include "settings/SettingOpcodes.h"

namespace korvel {

namespace {

struct RateEntry {
    uint32_t rate;
    int commandId;
};
// Maps each offered rate to its popup command; prepareMenu and applyCommand search it linearly.
constexpr RateEntry RATES[] = {
    {8000, CMD_RATE_8000},   {11025, CMD_RATE_11025}, {16000, CMD_RATE_16000},
    {22050, CMD_RATE_22050}, {32000, CMD_RATE_32000}, {44100, CMD_RATE_44100},
};

} // namespace

void SampleRateSetting::prepareMenu(MenuModel& menu) const {
    for (const RateEntry& e : RATES)
        if (e.rate == rate_)
            menu.check(e.commandId, true);
    const uint16_t format = settings().format().format();
    if (format > 1)
        menu.grey(CMD_RATE_44100, true);
    if (format >= 3)
        menu.grey(CMD_RATE_32000, true);
}

void SampleRateSetting::applyCommand(int commandId) {
    for (const RateEntry& e : RATES)
        if (e.commandId == commandId)
            rate_ = e.rate;
}

void SampleRateSetting::validate(MessageSink& messages) {
    const uint16_t format = settings().format().format();
    switch (rate_) {
    case 8000:
    case 11025:
    case 16000:
    case 22050:
        break;
    case 32000:
        if (format >= 3)
            addMessage(messages, this, "Illegal sampling rate for selected recording format");
        break;
    case 44100:
        if (format >= 2)
            addMessage(messages, this, "Illegal sampling rate for selected recording format");
        break;
    // Any rate outside the table, the initial 0 included.
    default:
        addMessage(messages, this, "Invalid bitrate");
        break;
    }
}

void SampleRateSetting::writeToDevice() {
    uint8_t payload[4];
    putLe32(payload, rate_);
    device().Command(op::RATE_WRITE, payload, sizeof payload);
}

void SampleRateSetting::readFromDevice() {
    uint8_t reply[4];
    device().Query(op::RATE_READ, reply, sizeof reply);
    rate_ = getLe32(reply);
}

std::string SampleRateSetting::formatValue() const {
    return localFormat("%u Hz", static_cast<unsigned>(rate_));
}

void SampleRateSetting::cycleValue() {
    const uint16_t format = settings().format().format();
    switch (rate_) {
    case 8000:
        rate_ = 11025;
        break;
    case 11025:
        rate_ = 16000;
        break;
    case 16000:
        rate_ = 22050;
        break;
    case 22050:
        // Example: at 22050 Hz with format 3, 32000 is not allowed, so the cycle wraps to 8000;
        // with format 1 it goes on to 32000 and then 44100.
        rate_ = format < 3 ? 32000 : 8000;
        break;
    case 32000:
        rate_ = format < 2 ? 44100 : 8000;
        break;
    default:
        rate_ = 8000;
        break;
    }
}

} // namespace korvel
