// printf-style formatting into std::string, the way the program's own texts are built.
#pragma once

#include <cstdarg>
#include <string>

namespace korvel {

std::string vformat(const char* fmt, va_list args);
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace korvel
