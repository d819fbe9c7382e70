/*
 * Static tables for the twelve settings popups, each entry list sized by its array.
 * settingsMenuPopup picks one by the item's menuIndex and rejects indexes outside 0..11 with
 * std::out_of_range. Entry texts are the untranslated menu texts, and separators carry null text
 * and command id 0.
 */
#include "settings/MenuTables.h"

#include <array>
#include <stdexcept>

namespace korvel {

namespace {

// MenuEntry::isSeparator tests for command id 0; PopupMenuState turns the null text into an empty
// string.
constexpr MenuEntry SEPARATOR{nullptr, 0};

// CMD_SETUP appears in several popups, so a command id alone does not tell which popup it came
// from.
constexpr MenuEntry AUDIO_SOURCE[] = {
    {"Mono", CMD_MONO},
    {"Stereo", CMD_STEREO},
    SEPARATOR,
    {"No source", CMD_NO_SOURCE},
    {"Internal microphone", CMD_INTERNAL_MICROPHONE},
    {"External microphone", CMD_EXTERNAL_MICROPHONE},
    {"Line input", CMD_LINE_INPUT},
    SEPARATOR,
    {"Setup...", CMD_SETUP},
};
constexpr MenuEntry FREQUENCY[] = {
    {"8000 Hz", CMD_RATE_8000},   {"11025 Hz", CMD_RATE_11025}, {"16000 Hz", CMD_RATE_16000},
    {"22050 Hz", CMD_RATE_22050}, {"32000 Hz", CMD_RATE_32000}, {"44100 Hz", CMD_RATE_44100},
};
constexpr MenuEntry AUDIO_FORMAT[] = {
    {"A-Law", CMD_FORMAT_ALAW},
    {"Mu-Law", CMD_FORMAT_MULAW},
    {"PCM-16", CMD_FORMAT_PCM16},
    {"PCM-24", CMD_FORMAT_PCM24},
};
constexpr MenuEntry ACOUSTO_START[] = {{"Off", CMD_VOX_OFF}, SEPARATOR, {"Setup...", CMD_SETUP}};
constexpr MenuEntry RECORD_LEVEL[] = {
    {"Auto", CMD_GAIN_AUTO}, {"Adaptive", CMD_GAIN_ADAPTIVE}, {"Manual", CMD_GAIN_MANUAL}, SEPARATOR,
    {"Setup...", CMD_SETUP},
};
constexpr MenuEntry RING_RECORD[] = {{"Off", CMD_LOOP_OFF}, SEPARATOR, {"Setup...", CMD_SETUP}};
constexpr MenuEntry THROUGH_CHANNEL[] = {{"On", CMD_MONITORING_ON}, {"Off", CMD_MONITORING_OFF}};
constexpr MenuEntry WATERSIGN[] = {{"On", CMD_WATERMARKS_ON}, {"Off", CMD_WATERMARKS_OFF}};
constexpr MenuEntry RADIO_CHANNEL[] = {{"On", CMD_RADIO_ON}, {"Off", CMD_RADIO_OFF}};
constexpr MenuEntry INDICATION_STATE[] = {{"On", CMD_LEDS_ON}, {"Off", CMD_LEDS_OFF}};
constexpr MenuEntry ERASE_BUTTON[] = {
    {"Disabled", CMD_BUTTON_DISABLED},
    {"Playback", CMD_BUTTON_PLAYBACK},
    {"Erase", CMD_BUTTON_ERASE},
};
constexpr MenuEntry TIMER[] = {
    {"On", CMD_TIMER_ON}, {"Off", CMD_TIMER_OFF}, SEPARATOR, {"Setup...", CMD_SETUP}};

// Array position must equal each item's menuIndex; ButtonSetting returns 10 and FormatSetting 2,
// matching these rows, and each name's numeric prefix mirrors its position.
const std::array<MenuPopup, SETTINGS_MENU_POPUPS> POPUPS = {{
    {"0-AudioSource", AUDIO_SOURCE},
    {"1-Frequency", FREQUENCY},
    {"2-AudioFormat", AUDIO_FORMAT},
    {"3-AcoustoStart", ACOUSTO_START},
    {"4-RecordLevel", RECORD_LEVEL},
    {"5-RingRecord", RING_RECORD},
    {"6-ThroughChannel", THROUGH_CHANNEL},
    {"7-Watersign", WATERSIGN},
    {"8-RadioChannel", RADIO_CHANNEL},
    {"9-IndicationState", INDICATION_STATE},
    {"10-EraseButton", ERASE_BUTTON},
    {"11-Timer", TIMER},
}};

} // namespace

const MenuPopup& settingsMenuPopup(int menuIndex) {
    if (menuIndex < 0 || menuIndex >= SETTINGS_MENU_POPUPS)
        throw std::out_of_range("settings menu popup index");
    // The range test above keeps a negative index from wrapping in the cast to size_t.
    return POPUPS[static_cast<size_t>(menuIndex)];
}

} // namespace korvel
