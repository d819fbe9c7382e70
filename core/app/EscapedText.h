// Texts from outside (file names, the recorder's identity) printed where they cannot be misread: on
// one line, in one tab-separated cell, without driving the terminal.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// Control characters become C escapes ("\t", "\n", "\r", "\x1b"; the C1 controls "\u0080" to
// "\u009f"), bytes that are not UTF-8 "\xHH", and a backslash is doubled so that every escape reads
// one way. Every other character stays as it is.
std::string escapeControlCharacters(std::string_view text);

} // namespace korvel
