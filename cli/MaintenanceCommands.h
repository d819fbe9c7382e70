#pragma once

#include "Session.h"

#include <CLI/CLI.hpp>

namespace korvel::cli {

// firmware IMAGE, write-manager [IMAGE], format --fast|--full.
void addMaintenanceCommands(CLI::App& app, GlobalOptions& options);

} // namespace korvel::cli
