#pragma once

#include "Session.h"

#include <CLI/CLI.hpp>

namespace korvel::cli {

// watermarks FILE, log [--only ...] [--export FILE] [--save-raw FILE] [--raw FILE].
void addAnalysisCommands(CLI::App& app, GlobalOptions& options);

} // namespace korvel::cli
