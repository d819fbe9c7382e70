#include "recordings/RingLayout.h"

#include "app/Bytes.h"
#include "app/Errors.h"

#include <cstring>

namespace korvel {

namespace {

constexpr uint32_t HEADER_BUFFER_SIZE = 4096;
constexpr uint32_t RING_POSITION_OFFSET = 60;
constexpr uint64_t MAX_RING_FILE_SIZE = 0xFFFFFFFFull; // sizes and offsets are 32-bit

[[noreturn]] void failInvalid() {
    throw Exception(SOURCE_INVALID);
}

// The header length from where the "data" chunk header stands, or 0 when it stands nowhere.
uint32_t ringHeaderLength(const uint8_t* header) {
    for (const uint32_t length : {512u, 2048u, 4096u})
        if (std::memcmp(header + length - 8, "data", 4) == 0)
            return length;
    return 0;
}

} // namespace

uint64_t CopyLayout::size() const {
    uint64_t total = prefix.size();
    for (const ByteRange& range : ranges)
        total += range.length;
    return total;
}

CopyLayout plainLayout(uint64_t size) {
    return {{}, {{0, size}}};
}

CopyLayout unrolledLayout(FileHandle& source) {
    const uint64_t size = source.size();
    // A source of 4 GiB or more cannot be a ring file: its offsets are 32-bit.
    if (size < HEADER_BUFFER_SIZE || size > MAX_RING_FILE_SIZE)
        failInvalid();
    uint8_t header[HEADER_BUFFER_SIZE];
    source.seek(0);
    if (source.read(header, sizeof header) != sizeof header)
        failInvalid();
    if (std::memcmp(header + 8, "WAVE", 4) != 0 || std::memcmp(header + 40, "krv4", 4) != 0)
        failInvalid();
    const uint32_t H = ringHeaderLength(header);
    if (H == 0)
        failInvalid();
    const uint64_t P = getLe32(header + RING_POSITION_OFFSET);
    // A ring position inside the header leaves no valid newer part.
    if (P > size || P < H)
        failInvalid();
    putLe32(header + RING_POSITION_OFFSET, 0);
    return {std::vector<uint8_t>(header, header + H), {{P, size - P}, {H, P - H}}};
}

} // namespace korvel
