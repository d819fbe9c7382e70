// What the editor dialogs of the source, VOX, gain and loop items show and hand back. The GUI's
// dialogs and the command line both work through these, so the ranges and mappings live here.
#pragma once

#include "settings/EditorValues.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvel {

class Device;

// The source dialog: a radio group per channel and the mono box.
enum class SourceChoice { None, Internal, External, Line };

// "No source", "Internal microphone", "External microphone", "Line input".
const char* sourceChoiceText(SourceChoice choice);

struct SourceEditor {
    bool mono = false;
    SourceChoice left = SourceChoice::None;
    SourceChoice right = SourceChoice::None;

    // A channel count other than 1 opens as stereo; each half shows its first source of external
    // microphone, internal microphone, line input.
    static SourceEditor open(const SourceValues& values);
    bool rightChannelEnabled() const { return !mono; }
    // The right half is kept even for mono; the write to the recorder clears it there.
    SourceValues result() const;
};

inline constexpr int VOX_THRESHOLD_MAX = 32767; // slider 0..max, on the input-level scale
inline constexpr int VOX_SLIDER_TICK = 3276;
inline constexpr int VOX_SLIDER_PAGE = 3276;
inline constexpr int VOX_SLIDER_LINE = 327;
inline constexpr int VOX_DELAY_MIN = 10; // seconds
inline constexpr int VOX_DELAY_MAX = 59;
inline constexpr int VOX_DELAY_DIGITS = 3;

struct VoxEditor {
    int threshold = 0;         // the slider
    int delay = VOX_DELAY_MIN; // the spinner

    // Positions are held within the controls' ranges.
    static VoxEditor open(const VoxValues& values);
    // "On": a slider at 0 leaves VOX off.
    VoxValues on() const;
    // "Off": threshold 0, the delay as the spinner shows it.
    VoxValues off() const;
};

inline constexpr int GAIN_LEVEL_MIN = -40; // -20.0 dB
inline constexpr int GAIN_LEVEL_MAX = 88;  // +44.0 dB
inline constexpr int GAIN_SLIDER_TICK = 10;
inline constexpr int GAIN_SLIDER_PAGE = 10;
inline constexpr int GAIN_SLIDER_LINE = 1;
inline constexpr int GAIN_ALERT_LEVEL = 30000; // the meters' red lamp

// "Record level (%.1f dB):" for a level in 0.5 dB steps.
std::string gainLevelLabel(int level);
// The slider position of a level in dB: a whole multiple of 0.5 dB within the slider's range.
std::optional<int8_t> gainLevelFromDb(double dB);

// The gain dialog sends every change to the recorder at once, so that the user hears it, and restores
// the opening values when cancelled after a change. Link failures of these commands are ignored.
class GainEditor {
public:
    GainEditor(Device& device, const GainValues& opening);

    bool adaptiveOffered() const;
    // The sliders, their labels and "Change both simultaneously" only work in manual mode.
    bool manualControlsEnabled() const { return current_.mode == GAIN_MANUAL; }
    // Both slider positions after a move. With changeBoth, the side that moved pulls the other along.
    void slidersMoved(int left, int right, bool changeBoth);
    void modeChosen(uint8_t mode);
    // OK: the current values.
    GainValues ok() const { return current_; }
    // Cancel: the recorder gets the opening values back if anything was sent.
    void cancel();
    // On a lost link the dialog ends without the restore.
    void abandon() { changed_ = false; }

    const GainValues& opening() const { return opening_; }
    const GainValues& current() const { return current_; }
    bool changed() const { return changed_; }

private:
    void send(const GainValues& values);

    Device& device_;
    GainValues opening_;
    GainValues current_;
    bool changed_ = false;
};

inline constexpr int LOOP_HOURS_MAX = 23;
inline constexpr int LOOP_MINUTES_MAX = 59;

struct LoopEditor {
    int hours = 0;
    int minutes = 0;

    static LoopEditor open(const LoopValues& values);
    // 0 h 0 min switches loop recording off.
    LoopValues ok() const;
    LoopValues off() const { return {0}; }
};

} // namespace korvel
