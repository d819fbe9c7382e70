#include "device/PacketBlock.h"

#include "app/Bytes.h"

namespace korvel {

void PacketBlock::setSequence(uint16_t sequence) {
    putLe16(bytes_.data(), sequence);
}

void PacketBlock::setCount(uint16_t count) {
    putLe16(bytes_.data() + 2, count);
}

uint16_t PacketBlock::sequence() const {
    return getLe16(bytes_.data());
}

uint16_t PacketBlock::count() const {
    return getLe16(bytes_.data() + 2);
}

void PacketBlock::makeEndMarker() {
    bytes_.fill(0xFF); // both fields 0xFFFF, and no image bytes left over in the data area
}

} // namespace korvel
