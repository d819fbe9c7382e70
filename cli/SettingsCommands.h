#pragma once

#include "Session.h"

#include <CLI/CLI.hpp>

namespace korvel::cli {

// settings (list, validate, set, cycle and the editors), timer, profile and time.
void addSettingsCommands(CLI::App& app, GlobalOptions& options);

// The groups addSettingsCommands registers besides "settings".
void addTimerCommands(CLI::App& app, GlobalOptions& options);
void addProfileCommands(CLI::App& app, GlobalOptions& options);
void addClockCommands(CLI::App& app, GlobalOptions& options);

} // namespace korvel::cli
