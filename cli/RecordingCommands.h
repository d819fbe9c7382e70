#pragma once

#include "Session.h"

#include <CLI/CLI.hpp>

namespace korvel::cli {

// ls, delete, unroll, sign, verify, key export.
void addRecordingCommands(CLI::App& app, GlobalOptions& options);

} // namespace korvel::cli
