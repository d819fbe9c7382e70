// The description of a signal source code that the sources row, the recordings list and the event log share.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// Bits 0-3 describe the left channel, bits 4-7 the right one: 1 external microphone, 2 internal
// microphone, 4 and 8 line input. One channel: the left half only; otherwise "Left: ...; Rigth: ...".
std::string SourceText(uint8_t sourceCode, uint16_t channels);

} // namespace korvel
