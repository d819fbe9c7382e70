#include "device/PortPermission.h"

#include "platform/PortEnumerator.h"

namespace korvel {

std::vector<std::string> portsWithoutPermission(const DeviceConfig& config) {
    std::vector<std::string> denied;
    for (const auto& candidate : listCandidatePorts(config.roots, config.namedPorts))
        if (config.portAccess(candidate.path) == PortAccess::NoPermission)
            denied.push_back(candidate.path);
    return denied;
}

std::string portPermissionHint(const std::vector<std::string>& ports, const std::string& text) {
    if (ports.empty())
        return {};
    std::string list;
    for (const auto& port : ports)
        list += (list.empty() ? "" : ", ") + port;
    // Only the first %s is filled in: a translation is not trusted with a format of its own.
    std::string hint = text;
    if (const auto at = hint.find("%s"); at != std::string::npos)
        hint.replace(at, 2, list);
    return hint;
}

} // namespace korvel
