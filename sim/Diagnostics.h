// What the virtual recorder tells about itself on stderr.
#pragma once

#include <cstdio>
#include <iostream>
#include <string>

namespace korvel::sim {

inline void note(const std::string& text) {
    std::cerr << "korvel-sim: " << text << std::endl;
}

// An opcode or byte as 0x0A.
inline std::string hex2(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

} // namespace korvel::sim
