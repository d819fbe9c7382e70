/*
 * Converts between the values the recorder holds and what the source, VOX, gain and loop dialogs
 * show, keeping every control position inside its range. A source code packs one channel per
 * nibble of flag bits: open reads each nibble as a single choice, and result packs the choices
 * back. The gain editor is the only one with state. It encodes and sends every slider or mode
 * change to the recorder at once, and cancel resends the opening values only after such a send.
 */
#include "settings/Editors.h"

#include "app/LocalText.h"
#include "device/Device.h"
#include "settings/GainSetting.h"
#include "settings/SettingOpcodes.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Picks one choice from a nibble that may have several bits set, by priority: 0x01 external, then
// 0x02 internal, then 0x04 line; e.g. 0x06 gives Internal, 0x08 gives None.
SourceChoice choiceOfHalf(unsigned half) {
    if (half & 0x01)
        return SourceChoice::External;
    if (half & 0x02)
        return SourceChoice::Internal;
    if (half & 0x04)
        return SourceChoice::Line;
    return SourceChoice::None;
}

uint8_t halfOfChoice(SourceChoice choice) {
    switch (choice) {
    case SourceChoice::External:
        return 0x01;
    case SourceChoice::Internal:
        return 0x02;
    case SourceChoice::Line:
        return 0x04;
    case SourceChoice::None:
        break;
    }
    return 0;
}

int8_t gainLevel(int position) {
    return static_cast<int8_t>(std::clamp(position, GAIN_LEVEL_MIN, GAIN_LEVEL_MAX));
}

} // namespace

const char* sourceChoiceText(SourceChoice choice) {
    switch (choice) {
    case SourceChoice::Internal:
        return "Internal microphone";
    case SourceChoice::External:
        return "External microphone";
    case SourceChoice::Line:
        return "Line input";
    case SourceChoice::None:
        break;
    }
    return "No source";
}

SourceEditor SourceEditor::open(const SourceValues& values) {
    // The low nibble is the left channel and the high nibble the right; code 0x21 with 1 channel
    // opens as mono, left External, right Internal.
    return {values.channels == 1, choiceOfHalf(values.sourceCode & 0x0F),
            choiceOfHalf(values.sourceCode >> 4)};
}

SourceValues SourceEditor::result() const {
    return {static_cast<uint16_t>(mono ? 1 : 2),
            static_cast<uint8_t>(halfOfChoice(left) | halfOfChoice(right) << 4)};
}

VoxEditor VoxEditor::open(const VoxValues& values) {
    // A threshold above the slider's max opens at the max; a delay outside 10..59 s opens at the
    // nearer bound, e.g. 5 s shows 10.
    return {std::min<int>(values.threshold, VOX_THRESHOLD_MAX),
            static_cast<int>(std::clamp<uint32_t>(values.delay, VOX_DELAY_MIN, VOX_DELAY_MAX))};
}

VoxValues VoxEditor::on() const {
    return {static_cast<uint16_t>(std::clamp(threshold, 0, VOX_THRESHOLD_MAX)),
            static_cast<uint32_t>(std::clamp(delay, VOX_DELAY_MIN, VOX_DELAY_MAX))};
}

VoxValues VoxEditor::off() const {
    return {0, static_cast<uint32_t>(std::clamp(delay, VOX_DELAY_MIN, VOX_DELAY_MAX))};
}

std::string gainLevelLabel(int level) {
    return localFormat("Record level (%.1f dB):", level * 0.5);
}

std::optional<int8_t> gainLevelFromDb(double dB) {
    // dB to half-dB steps: 3.5 dB gives 7; 3.2 dB gives 6.4, which is not whole, so no value; NaN
    // fails the range test.
    const double steps = dB * 2;
    if (!(steps >= GAIN_LEVEL_MIN && steps <= GAIN_LEVEL_MAX) || steps != std::floor(steps))
        return std::nullopt;
    return static_cast<int8_t>(steps);
}

GainEditor::GainEditor(Device& device, const GainValues& opening)
    : device_(device), opening_(opening), current_(opening) {}

bool GainEditor::adaptiveOffered() const {
    return device_.capabilities() & CAP_ADAPTIVE_GAIN;
}

void GainEditor::slidersMoved(int left, int right, bool changeBoth) {
    int8_t newLeft = gainLevel(left);
    int8_t newRight = gainLevel(right);
    // The left slider wins if it moved; only when left is unchanged does a moved right slider copy
    // to the left.
    if (changeBoth) {
        if (newLeft != current_.leftLevel)
            newRight = newLeft;
        else if (newRight != current_.rightLevel)
            newLeft = newRight;
    }
    current_.leftLevel = newLeft;
    current_.rightLevel = newRight;
    send(current_);
    changed_ = true;
}

void GainEditor::modeChosen(uint8_t mode) {
    // Any unknown mode byte falls back to manual.
    current_.mode = mode == GAIN_AUTOMATIC || mode == GAIN_ADAPTIVE ? mode : uint8_t{GAIN_MANUAL};
    send(current_);
    changed_ = true;
}

void GainEditor::cancel() {
    // Nothing was sent while unchanged, so the recorder still has the opening values.
    if (changed_)
        send(opening_);
}

void GainEditor::send(const GainValues& values) {
    uint8_t payload[3];
    encodeGain(values, payload);
    try {
        device_.Command(op::GAIN_WRITE, payload, sizeof payload);
    } catch (const Device::DeviceIOError&) {
        // The dialog's own tick notices a lost link; a single failed command changes nothing.
    }
}

LoopEditor LoopEditor::open(const LoopValues& values) {
    // Splits into whole hours (capped at 23) and leftover minutes, dropping seconds; e.g. 5430 s
    // opens as 1 h 30 min.
    return {static_cast<int>(std::min<uint32_t>(values.length / 3600, LOOP_HOURS_MAX)),
            static_cast<int>(values.length % 3600 / 60)};
}

LoopValues LoopEditor::ok() const {
    return {static_cast<uint32_t>(std::clamp(hours, 0, LOOP_HOURS_MAX) * 3600 +
                                  std::clamp(minutes, 0, LOOP_MINUTES_MAX) * 60)};
}

} // namespace korvel
