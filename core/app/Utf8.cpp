/*
 * Decodes and encodes single UTF-8 code points of one to four bytes. The decoder checks only the
 * lead byte's pattern, that every continuation byte is 10xxxxxx, and that the sequence fits in the
 * text.
 */
#include "app/Utf8.h"

#include <cstdint>

namespace korvel {

bool decodeUtf8(std::string_view text, size_t& i, char32_t& cp) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    // With extra 0 the bound can only fail past the end. Otherwise the last byte must exist: with
    // size 3 and extra 2, i=0 passes but i=1 fails because 3 >= 3.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return false;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For
    // example, C3 A9 gives 0x03<<6 | 0x29 = 0xE9.
    cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = cp << 6 | (c & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return true;
}

// The byte count follows the value; 0xE9 becomes C3 A9 again.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace korvel
