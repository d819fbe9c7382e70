// Candidate serial ports for the recorder: the ones named by the user first, then the
// system's USB modem ports (driver name containing "usbser" or "cdc_acm") in name order.
#pragma once

#include "platform/SystemRoots.h"

#include <string>
#include <vector>

namespace korvel {

struct PortCandidate {
    std::string path;   // the device node to open
    std::string driver; // the kernel driver's name; empty for a port the user named
};

std::vector<PortCandidate> listCandidatePorts(const SystemRoots& roots,
                                              const std::vector<std::string>& namedPorts);

// Whether a driver name belongs to a USB modem port (compared lower-cased).
bool isModemDriver(const std::string& driverName);

} // namespace korvel
