// Number texts shared by the pages: sizes in KB with their digits grouped by three.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// "%u" below 1000, "%u %03u" below 1000000, "%u %03u %03u" from there up.
std::string groupThousands(uint32_t value);
// Bytes in KB rounded up, kept to the low 32 bits as the texts show them.
uint32_t kilobytesRoundedUp(uint64_t bytes);
// groupThousands(kilobytesRoundedUp(bytes)).
std::string formatKilobytes(uint64_t bytes);

} // namespace korvel
