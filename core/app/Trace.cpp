#include "app/Trace.h"

#include "app/Format.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace korvel {

namespace {
constexpr size_t MAX_TRACE_LENGTH = 2047;
}

void trace(const char* fmt, ...) {
    if (std::getenv("KORVEL_TRACE") == nullptr)
        return;
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    if (line.size() > MAX_TRACE_LENGTH)
        line.resize(MAX_TRACE_LENGTH);
    // Every trace is one whole line, written at once so that lines of two threads never mix.
    if (line.empty() || line.back() != '\n')
        line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace korvel
