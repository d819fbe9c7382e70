// printf-style formatting into std::string, the way the program's own texts are built.
#pragma once

#include <cstdarg>
#include <ctime>
#include <string>

namespace korvel {

std::string vformat(const char* fmt, va_list args);
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// strftime of a calendar time, with the English forms of the date and time conversions fixed, so that
// they read the same on every machine whatever locales it has installed: "%c" is "%m/%d/%y %H:%M:%S",
// "%x" "%m/%d/%y" and "%X" "%H:%M:%S". Empty when the text would not fit in 255 characters.
std::string formatTime(const char* fmt, const std::tm& calendar);

} // namespace korvel
