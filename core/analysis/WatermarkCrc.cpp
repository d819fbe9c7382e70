#include "analysis/WatermarkCrc.h"

#include <array>

namespace korvel {
namespace {

// tables[0] is the classic 256-entry table; tables[k][b] is the CRC of byte b followed by k zero bytes,
// which lets one step fold eight bytes at once.
using CrcTables = std::array<std::array<uint16_t, 256>, 8>;

constexpr CrcTables makeTables() {
    CrcTables t{};
    for (unsigned b = 0; b < 256; ++b) {
        uint16_t crc = static_cast<uint16_t>(b << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
        t[0][b] = crc;
    }
    for (size_t k = 1; k < t.size(); ++k)
        for (unsigned b = 0; b < 256; ++b)
            t[k][b] = static_cast<uint16_t>(t[k - 1][b] << 8 ^ t[0][t[k - 1][b] >> 8]);
    return t;
}

constexpr CrcTables TABLES = makeTables();

} // namespace

uint16_t crc16Xmodem(const uint8_t* data, size_t size, uint16_t crc) {
    while (size >= 8) {
        const uint8_t b0 = static_cast<uint8_t>(data[0] ^ (crc >> 8));
        const uint8_t b1 = static_cast<uint8_t>(data[1] ^ crc);
        crc = static_cast<uint16_t>(TABLES[7][b0] ^ TABLES[6][b1] ^ TABLES[5][data[2]] ^ TABLES[4][data[3]] ^
                                    TABLES[3][data[4]] ^ TABLES[2][data[5]] ^ TABLES[1][data[6]] ^
                                    TABLES[0][data[7]]);
        data += 8;
        size -= 8;
    }
    while (size-- > 0)
        crc = static_cast<uint16_t>(crc << 8 ^ TABLES[0][(crc >> 8 ^ *data++) & 0xFF]);
    return crc;
}

} // namespace korvel
