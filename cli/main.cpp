// korvelctl: the recorder's operations from the command line.
#include "AnalysisCommands.h"
#include "DeviceCommands.h"
#include "Interrupts.h"
#include "MaintenanceCommands.h"
#include "RecordingCommands.h"
#include "Session.h"
#include "SettingsCommands.h"

#include "app/Errors.h"
#include "app/Messages.h"
#include "app/ProgramLocale.h"

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    // The handlers are installed before parsing because each command runs inside app.parse through
    // its subcommand callback.
    korvel::cli::installInterruptHandlers();
    korvel::setProgramLocale();

    CLI::App app{"Adjust and service a Korvel voice recorder", "korvelctl"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("korvelctl ") + KORVEL_VERSION);
    korvel::cli::GlobalOptions options;
    app.add_option("--port", options.ports, "serial port of the recorder (tried before the system's ports)");
    app.add_option("--media-root", options.mediaRoots, "folder whose sub-folders are volumes");
    korvel::cli::addPinOption(
        app.add_option("--pin", options.pin, "PIN-code to offer when the recorder is locked"));
    korvel::cli::addDeviceCommands(app, options);
    korvel::cli::addAnalysisCommands(app, options);
    korvel::cli::addMaintenanceCommands(app, options);
    korvel::cli::addRecordingCommands(app, options);
    korvel::cli::addSettingsCommands(app, options);

    try {
        // The subcommands' callbacks run inside parse, so their exceptions reach the handlers
        // below.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const korvel::cli::Interrupted& e) {
        // Follows the shell convention of 128 plus the signal number; for example, signal 2 gives
        // 130.
        return 128 + e.signal;
    } catch (const korvel::cli::CommandError& e) {
        std::cerr << e.message << '\n';
        return e.exitCode;
    } catch (const korvel::Device::DeviceIOError&) {
        // A link failure prints only the fixed device I/O message, with no further detail.
        std::cerr << korvel::DEVICE_IO_ERROR << '\n';
        return 1;
    } catch (const korvel::Exception& e) {
        std::cerr << e.message() << '\n';
        return 1;
    }
    return 0;
}
