// Which features a recorder offers, decided from its firmware version.
#pragma once

#include <compare>
#include <cstdint>

namespace korvel {

struct FirmwareVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    auto operator<=>(const FirmwareVersion&) const = default;
};

// One row per capability bit: the first firmware version that has the feature.
struct CapabilityRule {
    uint32_t bit;
    FirmwareVersion since;
};

// The only place that grants 0x01, 0x02, 0x04 and 0x08:
//   0x01 weekly timers    from 2.00.00
//   0x08 adaptive gain    from 2.03.00
//   0x04 event log        from 2.05.00
//   0x02 time service     from 2.10.00
inline constexpr CapabilityRule CAPABILITY_TABLE[] = {
    {0x01, {2, 0, 0}},
    {0x08, {2, 3, 0}},
    {0x04, {2, 5, 0}},
    {0x02, {2, 10, 0}},
};

uint32_t capabilitiesForVersion(const FirmwareVersion& version);

} // namespace korvel
