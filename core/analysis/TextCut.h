// Cutting a UTF-8 text to a number of characters, as the fixed-size text buffers of the lists and
// the export do.
#pragma once

#include <cstddef>
#include <string>

namespace korvel {

inline void cutToCharacters(std::string& text, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == characters) {
            text.resize(i);
            return;
        }
    }
}

} // namespace korvel
