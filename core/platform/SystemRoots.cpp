/*
 * Splits colon-separated path lists, such as one read from an environment variable, into their
 * non-empty parts.
 */
#include "platform/SystemRoots.h"

#include <cstdlib>
#include <sstream>

namespace korvel {

std::vector<std::string> splitPathList(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    std::string part;
    // getline yields an empty part for each doubled or leading colon, so ":a::b" gives {a, b}.
    while (std::getline(in, part, ':'))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

std::vector<std::string> pathListFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? splitPathList(value) : std::vector<std::string>{};
}

} // namespace korvel
