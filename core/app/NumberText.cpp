#include "app/NumberText.h"

#include "app/Format.h"

namespace korvel {

std::string groupThousands(uint32_t value) {
    if (value < 1000)
        return format("%u", value);
    if (value < 1000000)
        return format("%u %03u", value / 1000, value % 1000);
    return format("%u %03u %03u", value / 1000000, value % 1000000 / 1000, value % 1000);
}

uint32_t kilobytesRoundedUp(uint64_t bytes) {
    // Summing in 64 bits keeps a size near 2^64 from wrapping to a tiny number.
    const uint64_t kb = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
    return static_cast<uint32_t>(kb);
}

std::string formatKilobytes(uint64_t bytes) {
    return groupThousands(kilobytesRoundedUp(bytes));
}

} // namespace korvel
