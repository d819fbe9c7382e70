// The settings menu: one popup per menuIndex, each entry with its text and command id.
#pragma once

#include <span>
#include <string>

namespace korvel {

enum : int {
    CMD_SETUP = 32801,
    CMD_INTERNAL_MICROPHONE = 32802,
    CMD_EXTERNAL_MICROPHONE = 32803,
    CMD_LINE_INPUT = 32804,
    CMD_MONO = 32806,
    CMD_STEREO = 32807,
    CMD_NO_SOURCE = 32858,
    CMD_RATE_8000 = 32808,
    CMD_RATE_11025 = 32850,
    CMD_RATE_16000 = 32809,
    CMD_RATE_22050 = 32852,
    CMD_RATE_32000 = 32854,
    CMD_RATE_44100 = 32856,
    CMD_FORMAT_ALAW = 32811,
    CMD_FORMAT_MULAW = 32812,
    CMD_FORMAT_PCM16 = 32861,
    CMD_FORMAT_PCM24 = 32860,
    CMD_VOX_OFF = 32813,
    CMD_GAIN_AUTO = 32814,
    CMD_GAIN_ADAPTIVE = 32844,
    CMD_GAIN_MANUAL = 32815,
    CMD_LOOP_OFF = 32816,
    CMD_MONITORING_ON = 32817,
    CMD_MONITORING_OFF = 32818,
    CMD_WATERMARKS_ON = 32845,
    CMD_WATERMARKS_OFF = 32846,
    CMD_RADIO_ON = 32847,
    CMD_RADIO_OFF = 32848,
    CMD_LEDS_ON = 32819,
    CMD_LEDS_OFF = 32820,
    CMD_BUTTON_DISABLED = 32821,
    CMD_BUTTON_PLAYBACK = 32822,
    CMD_BUTTON_ERASE = 32823,
    CMD_TIMER_ON = 32824,
    CMD_TIMER_OFF = 32825,
};

// A separator has no text and command id 0.
struct MenuEntry {
    const char* text;
    int commandId;
    bool isSeparator() const { return commandId == 0; }
};

struct MenuPopup {
    const char* name;
    std::span<const MenuEntry> entries;
};

inline constexpr int SETTINGS_MENU_POPUPS = 12;

// The popup at a menuIndex (0-11).
const MenuPopup& settingsMenuPopup(int menuIndex);

} // namespace korvel
