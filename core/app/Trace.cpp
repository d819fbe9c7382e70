#include "app/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace korvel {

void trace(const char* fmt, ...) {
    static const bool enabled = std::getenv("KORVEL_TRACE") != nullptr;
    if (!enabled)
        return;
    char buffer[2048];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    std::fputs(buffer, stderr);
    std::fflush(stderr);
}

} // namespace korvel
