/*
 * Asks access() for read and write permission on the port path without opening it; EACCES or EPERM
 * means no permission, any other failure means unavailable.
 */
#include "platform/PortAccess.h"

#include <cerrno>
#include <unistd.h>

namespace korvel {

PortAccess systemPortAccess(const std::string& path) {
    if (::access(path.c_str(), R_OK | W_OK) == 0)
        return PortAccess::Allowed;
    return errno == EACCES || errno == EPERM ? PortAccess::NoPermission : PortAccess::Unavailable;
}

} // namespace korvel
