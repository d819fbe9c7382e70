// CRC-16/XMODEM: polynomial 0x1021, initial value 0, most significant bit first, no reflection,
// no final inversion. Table-driven, eight bytes per step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel {

uint16_t crc16Xmodem(const uint8_t* data, size_t size, uint16_t crc = 0);

} // namespace korvel
