// Ports that look like the recorder's but that this user may not open, and the hint that tells
// how to get the permission: the dialout group, or the udev rule the program comes with.
#pragma once

#include "device/Device.h"

#include <string>
#include <vector>

namespace korvel {

// %s stands for the ports, comma-separated.
inline constexpr char PORT_PERMISSION_HINT[] = "No permission to open %s: join the dialout group or install "
                                               "the udev rule from packaging/udev (see README)";

// The candidate ports (named ones and USB modem ports) that are there but that this process may not
// read and write, in candidate order.
std::vector<std::string> portsWithoutPermission(const DeviceConfig& config);

// The hint for these ports, built from text (PORT_PERMISSION_HINT or its translation); empty when
// there are none.
std::string portPermissionHint(const std::vector<std::string>& ports,
                               const std::string& text = PORT_PERMISSION_HINT);

} // namespace korvel
