#pragma once

#include "Session.h"

#include <CLI/CLI.hpp>

namespace korvel::cli {

// ports, info, pin check, pin change.
void addDeviceCommands(CLI::App& app, GlobalOptions& options);

} // namespace korvel::cli
