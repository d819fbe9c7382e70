// The live input meters of the VOX and gain editors: a level that falls with growing speed and an
// alert lamp that goes out only after five ticks below the threshold.
#pragma once

#include <cstdint>

namespace korvel {

class Device;

inline constexpr int INPUT_LEVEL_MAX = 32767;
// The VOX and gain editors read the input and update their meters this often.
inline constexpr int LEVEL_METER_PERIOD_MS = 100;

class LevelMeter {
public:
    // One tick with the level just read; returns the level to show.
    int update(int level, int threshold);
    int displayed() const { return displayed_; }
    bool alertLit() const { return alert_; }

private:
    int hold_ = 0;
    int displayed_ = 0;
    int step_ = 1000;
    bool alert_ = false;
};

struct InputLevels {
    uint16_t left = 0;
    uint16_t right = 0;
};

// The current input level (opcode 0x4A), for the VOX editor.
uint16_t readInputLevel(Device& device);
// Both channels' levels (opcode 0x50), for the gain editor.
InputLevels readInputLevels(Device& device);

} // namespace korvel
