/*
 * Builds std::string from printf templates by measuring, then printing; formatTime rewrites %c, %x
 * and %X into fixed numeric forms before calling strftime.
 */
#include "app/Format.h"

#include <cstdio>

namespace korvel {

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the real print.
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (needed <= 0)
        return {};
    std::string out(static_cast<size_t>(needed), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

namespace {

// The English C runtime's date and time forms, in numeric conversions only.
const char* fixedEnglishForm(char conversion) {
    switch (conversion) {
    case 'c':
        return "%m/%d/%y %H:%M:%S";
    case 'x':
        return "%m/%d/%y";
    case 'X':
        return "%H:%M:%S";
    default:
        return nullptr;
    }
}

} // namespace

std::string formatTime(const char* fmt, const std::tm& calendar) {
    std::string expanded;
    for (const char* p = fmt; *p; ++p) {
        // A lone '%' at the end is copied as it stands, so p never steps past the terminator.
        if (*p != '%' || p[1] == '\0') {
            expanded += *p;
            continue;
        }
        ++p;
        if (const char* form = fixedEnglishForm(*p)) {
            expanded += form;
        } else {
            expanded += '%';
            expanded += *p;
        }
    }
    char text[256];
    // strftime returns 0 when the text needs more than 255 characters, giving an empty string.
    const size_t n = std::strftime(text, sizeof text, expanded.c_str(), &calendar);
    return std::string(text, n);
}

} // namespace korvel
