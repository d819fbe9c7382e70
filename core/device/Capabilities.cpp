/*
 * ORs the bit of every table row whose version the given one reaches. For example, 2.04.07 gets
 * 0x01|0x08 = 0x09.
 */
#include "device/Capabilities.h"

namespace korvel {

uint32_t capabilitiesForVersion(const FirmwareVersion& version) {
    uint32_t bits = 0;
    for (const auto& rule : CAPABILITY_TABLE)
        if (version >= rule.since)
            bits |= rule.bit;
    return bits;
}

} // namespace korvel
