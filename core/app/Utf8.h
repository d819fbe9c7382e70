// UTF-8 texts, one code point at a time.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// Decodes the sequence at text[i] into cp and steps past it. Broken input (a stray continuation byte,
// a bad lead byte, a sequence cut short) returns false and steps one byte.
bool decodeUtf8(std::string_view text, size_t& i, char32_t& cp);

void appendUtf8(std::string& out, char32_t cp);

} // namespace korvel
