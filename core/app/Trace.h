// The one diagnostic output: a line on stderr while KORVEL_TRACE is set.
#pragma once

namespace korvel {

void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace korvel
