// Whether this process may open a serial port, asked without opening it: opening a modem port
// raises its control lines, which a recorder may take for a host that talks to it.
#pragma once

#include <string>

namespace korvel {

enum class PortAccess {
    Allowed,
    NoPermission, // the port is there, but the user may not read and write it
    Unavailable,  // missing, or unusable for another reason
};

PortAccess systemPortAccess(const std::string& path);

} // namespace korvel
