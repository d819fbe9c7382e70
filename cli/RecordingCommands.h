#pragma once

#include "Session.h"

#include <CLI/CLI.hpp>

namespace korvel::cli {

// ls, delete, unroll, sign, verify, import, key export.
void addRecordingCommands(CLI::App& app, GlobalOptions& options);

} // namespace korvel::cli
