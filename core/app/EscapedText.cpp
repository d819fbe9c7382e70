#include "app/EscapedText.h"

#include "app/Format.h"
#include "app/Utf8.h"

namespace korvel {

std::string escapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        char32_t c = 0;
        if (!decodeUtf8(text, i, c)) {
            // A byte that does not begin valid UTF-8 is shown by its value alone.
            out += format("\\x%02x", static_cast<unsigned char>(text[at]));
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out += format("\\x%02x", static_cast<unsigned>(c));
        } else if (c >= 0x80 && c < 0xA0) {
            out += format("\\u%04x", static_cast<unsigned>(c));
        } else {
            out.append(text.substr(at, i - at));
        }
    }
    return out;
}

} // namespace korvel
