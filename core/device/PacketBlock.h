// The 260-byte block that carries a firmware or Manager image over the link: sequence number, byte
// count and 256 bytes of the image. The final block carries 0xFFFF in both fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvel {

class PacketBlock {
public:
    static constexpr size_t SIZE = 260;
    static constexpr size_t DATA_SIZE = 256;
    static constexpr uint16_t END_MARKER = 0xFFFF;
    // Sequence number 0xFFFF belongs to the end marker, so an image holds at most this many blocks.
    static constexpr uint32_t MAX_BLOCKS = 0xFFFF;
    static constexpr uint64_t MAX_IMAGE_SIZE = uint64_t{MAX_BLOCKS} * DATA_SIZE; // 16,776,960 bytes

    uint8_t* data() { return bytes_.data() + 4; }
    const uint8_t* bytes() const { return bytes_.data(); }

    void setSequence(uint16_t sequence);
    void setCount(uint16_t count);
    uint16_t sequence() const;
    uint16_t count() const;
    // Both fields 0xFFFF; the data area carries no meaning.
    void makeEndMarker();

private:
    std::array<uint8_t, SIZE> bytes_{};
};

} // namespace korvel
